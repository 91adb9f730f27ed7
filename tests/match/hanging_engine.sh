#!/bin/sh
# A UCI engine that finishes its hand-shake and then starts a long sleep on the first
# `go`, for the match runner's test that a hung engine (and what it started) is ended.
while read -r line; do
    case "$line" in
        uci) echo "id name Sleeper"; echo uciok ;;
        isready) echo readyok ;;
        go*) sleep 600 ;;
        quit) exit 0 ;;
    esac
done
