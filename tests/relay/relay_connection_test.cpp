// The relay's state machine with the bridge faked in memory: start-up, login, seeks,
// game creation, moves, time-outs and failed requests.

#include "platform/os/url_encoding.h"
#include "relay/relay_connection.h"
#include "tests/relay/fake_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvane::relaytest {
namespace {

using relay::RelayConnection;

// A write request carries its text in the target itself, percent-encoded after this prefix, so the
// fake bridge can tell writes from reads by the target alone.
const std::string OUT_PREFIX = "/OUT_BUFFER.txt?OUT_BUFFER=";

// Joins a relay to a bridge that lives in two variables: tests put server text in inBuffer, and
// what the relay writes turns up in sentLines. Nothing runs on its own. Time passes when
// host.clock is moved, and the relay acts when a test calls frame() or one of its entry points.
// Setting failReads or failSends makes that half of the bridge fail while the other half goes on
// working.
class RelayConnectionTest : public ::testing::Test {
protected:
    // Declared before the relay, which is built from it and so needs it to exist first and to be
    // destroyed last.
    FakeHost host;
    RelayConnection relay{host};
    std::vector<std::string> sentLines;  // lines that reached the bridge's write buffer
    std::string inBuffer;                // what the next read returns after the ack line
    int reads      = 0;
    bool failReads = false;
    bool failSends = false;

    void SetUp() override {
        // The tests look at sentLines and status right after a call, so the requests have to be
        // finished by the time that call returns.
        relay.inlineRequests = true;
        host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
        // A result left as it was constructed stands for a failed request. That is what a read
        // gets under failReads, a write under failSends, and any other target.
        host.fakeOs.http = [this](const os::HttpRequest& request) {
            os::HttpResult result;
            if (request.target == "/IN_BUFFER.txt") {
                ++reads;
                // A failed read leaves inBuffer alone, so its text is still there for the next
                // read that succeeds.
                if (!failReads) {
                    result.ok   = true;
                    result.body = "[PUTTY-FICS-IN-BUFFER-OK]\n" + inBuffer;
                    // Each text is handed over once; without this the next poll would read the
                    // same lines again.
                    inBuffer.clear();
                }
            } else if (request.target.rfind(OUT_PREFIX, 0) == 0 && !failSends) {
                const auto text = os::percentDecode(request.target.substr(OUT_PREFIX.size()));
                EXPECT_TRUE(text && !text->empty() && text->back() == '\n');
                // The closing line feed is cut off before recording, so "guest%0A" is kept as
                // "guest" and a line feed alone, the guest's password, as an empty string.
                sentLines.push_back(text->substr(0, text->size() - 1));
                result.ok   = true;
                result.body = "[PUTTY-FICS-OUT-BUFFER-OK]\n";
            }
            return result;
        };
    }

    // Started and polling, in the given status.
    void polling(int status) {
        // ConnectServer2 takes the relay to polling without the four-second wait of ConnectServer.
        // The status is set afterwards, because both calls before it may change it.
        relay.startUp();
        relay.ConnectServer2();
        relay.status = status;
        // Drops the reports of the start-up, so that a test can compare whole lists of messages.
        // sentLines is not cleared here; a test that calls this in a loop has to do that itself.
        host.messages.clear();
    }

    // One poll that reads `text`.
    void poll(const std::string& text = "") {
        inBuffer += text;
        // A quarter of a second is more than the 0.2 seconds required between polls, so one call
        // makes one read as long as no failed request has lengthened the wait.
        host.clock += 0.25;
        relay.frame();
    }

    // Goes past the HTTP reads and the clock, so the effect of one line can be seen without a poll
    // around it.
    void line(const std::string& text) { relay.ProcessLineIN(text); }
};

struct PlatformCase {
    const char* platform;
    const char* dataPath;
    const char* expectedFile;  // "" when no bridge program is looked for
};

// Windows keeps its bridge under Drovadir; other platforms (the web aside) beside the
// running program.
TEST_F(RelayConnectionTest, StartUpLooksForTheBridgeWhereThePlatformKeepsIt) {
    // The editor's path comes from the data path with its last folder replaced:
    // "C:\Work\Korvane\Assets" leads to "C:\Work\Korvane\standalone\...". The Linux and macOS
    // paths come from programDir instead, and their data path plays no part.
    const PlatformCase cases[] = {
        {"WindowsPlayer", "C:\\Games\\Korvane_Data", "Drovadir\\Drovalink.exe"},
        {"WindowsEditor", "C:\\Work\\Korvane\\Assets",
         "C:\\Work\\Korvane\\standalone\\Windows\\Drovadir\\Drovalink.exe"},
        {"WindowsWebPlayer", "", ""},
        {"WebGLPlayer", "", ""},
        {"LinuxPlayer", "/opt/korvane", "/usr/games/korvane-relay-bridge"},
        {"OSXPlayer", "/Applications/Korvane", "/usr/games/korvane-relay-bridge"},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(c.platform);
        // A fresh host for each platform, since the fixture's host already contains a bridge file.
        FakeHost h;
        h.platform          = c.platform;
        h.data              = c.dataPath;
        h.fakeOs.programDir = "/usr/games/";
        RelayConnection r(h);
        r.startUp();
        EXPECT_EQ(r.DrovalinkFile, c.expectedFile);
        EXPECT_FALSE(r.FicsAccessible) << "no file exists in this host";
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(h.sent("TcpAccess"), std::vector<std::string>{"NO"});

        h.fakeOs.files.insert(c.expectedFile);
        h.messages.clear();
        // Availability is settled in startUp, so a second relay is started on the same host now
        // that the file is there.
        RelayConnection found(h);
        found.startUp();
        const bool available = *c.expectedFile != '\0';
        EXPECT_EQ(found.FicsAccessible, available);
        EXPECT_EQ(found.status, available ? 0 : -1);
        EXPECT_EQ(h.sent("TcpAccess"), std::vector<std::string>{available ? "YES" : "NO"});
        if (available) {
            const std::string file = c.expectedFile;
            // The folder keeps its closing separator, whichever kind it is:
            // "/usr/games/korvane-relay-bridge" gives "/usr/games/".
            EXPECT_EQ(found.DrovalinkPath, file.substr(0, file.find_last_of("\\/") + 1));
        }
    }
}

// The file planted by SetUp is the Windows one. This platform looks elsewhere, finds no bridge,
// and each later call has to do nothing.
TEST_F(RelayConnectionTest, OtherPlatformStaysInertAndSendsNothing) {
    host.platform = "LinuxPlayer";
    relay.startUp();
    relay.ConnectServer("");
    relay.ConnectServer2();
    // Twenty polls move the clock by five seconds, beyond the four-second start-up wait, so a
    // connection that was merely delayed would show up here.
    for (int i = 0; i < 20; ++i) {
        poll("login:\n");
    }
    // This moves the status to 9, where a seek is normally answered. From here on it is the
    // missing access, not the status, that has to keep the relay quiet.
    relay.StartNextGame("");
    EXPECT_EQ(relay.status, 9) << "StartNextGame leaves -1";
    poll("seeking 15 0 blitz \"play 1\" play\n");
    relay.SendLinesOUT("CMD: finger");
    relay.applicationExit();
    EXPECT_TRUE(host.fakeOs.started.empty());
    EXPECT_TRUE(host.fakeOs.requestTargets.empty()) << "not even EXIT_FICSCALL";
    EXPECT_EQ(host.sent("TcpAccess"), std::vector<std::string>{"NO"});
    EXPECT_TRUE(host.sent("TcpAddMessage").empty());
}

TEST_F(RelayConnectionTest, ConnectServerStartsTheBridgeAndWaitsFourSeconds) {
    relay.startUp();
    relay.ConnectServer("ignored");  // at time 0
    ASSERT_EQ(host.fakeOs.started.size(), 1u);
    EXPECT_EQ(host.fakeOs.started[0].first, "Drovadir\\Drovalink.exe");
    EXPECT_EQ(host.fakeOs.started[0].second, "Drovadir\\");
    EXPECT_EQ(relay.status, 1);
    EXPECT_EQ(host.sent("TcpStatus"), std::vector<std::string>{"1"});
    EXPECT_EQ(host.sent("TcpAddMessage"),
              std::vector<std::string>{"Trying to connect and start a game\nPress Esc to turn on "
                                       "command mode (login keyboard, fics commands, help, "
                                       "etc.\n\n"});
    // The last step goes from 3.75 to exactly 4.0 and the status is still 1 after it, so the wait
    // ends only once more than four seconds have passed.
    while (host.clock < 3.9) {
        host.clock += 0.25;
        relay.frame();
    }
    EXPECT_EQ(relay.status, 1);
    EXPECT_EQ(reads, 0) << "no reading before the wait is over";
    inBuffer   = "login:\n";
    host.clock = 4.25;
    relay.frame();
    EXPECT_EQ(reads, 1) << "status 2, and the same frame polls";
    EXPECT_EQ(relay.status, 5) << "the login prompt was answered";
}

// The file exists, so startUp first reports YES. The failed start then takes the access back,
// which is why two reports are expected.
TEST_F(RelayConnectionTest, BridgeThatCannotStartMeansNoAccess) {
    host.fakeOs.canStart = false;
    relay.startUp();
    relay.ConnectServer("");
    EXPECT_FALSE(relay.FicsAccessible);
    EXPECT_EQ(relay.status, -1);
    EXPECT_EQ(host.sent("TcpAccess"), (std::vector<std::string>{"YES", "NO"}));
}

TEST_F(RelayConnectionTest, ConnectServer2EndsAPendingStartUpWait) {
    relay.startUp();
    host.clock = 1;
    relay.ConnectServer("");
    relay.ConnectServer2();
    poll("login:\n");
    EXPECT_EQ(relay.status, 5);
    // The wait begun at second 1 would have run out by now. Had it stayed pending, this frame
    // would put the status back to 2 in the middle of the login.
    host.clock = 6;
    relay.frame();
    EXPECT_EQ(relay.status, 5) << "the login goes on";
}

TEST_F(RelayConnectionTest, PollsAtMostEveryFifthOfASecond) {
    polling(2);
    int statusReports = 0;
    // Twelve frames are exactly 0.2 seconds. Four reads in sixty frames fit a poll that needs more
    // than that, at frames 13, 26, 39 and 52; the next would fall on frame 65, after the loop.
    for (int frame = 1; frame <= 60; ++frame) {
        host.clock = frame / 60.0;
        relay.frame();
        statusReports = static_cast<int>(host.sent("TcpStatus").size());
    }
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(statusReports, 4);
    EXPECT_EQ(host.sent("TcpStatus").back(), "2");
}

// Follows the statuses of a guest: 2 waits for the prompt, 5 has sent "guest", 7 has sent the
// password, and 9 is ready for seeks. A password is set on purpose, to show that a guest login
// does not use it.
TEST_F(RelayConnectionTest, GuestLoginSequence) {
    relay.password = "never-for-guests";
    polling(2);
    poll("Welcome\nlogin: ");  // the prompt comes without a final line feed
    EXPECT_EQ(relay.status, 5);
    EXPECT_EQ(sentLines, std::vector<std::string>{"guest"});
    EXPECT_EQ(host.sent("TcpAddMessage"), (std::vector<std::string>{"Welcome\n", "login: \n"}));

    poll("Press return to enter the server as \"GuestWXYZ\":\n");
    // The server chooses the guest's name, and the relay takes it from between the quotes. It is
    // needed later to find our side in the line that announces a game.
    EXPECT_EQ(relay.login, "GuestWXYZ");
    EXPECT_EQ(relay.status, 7);
    EXPECT_EQ(sentLines.back(), "") << "the guest's empty password";

    poll("**** Starting session ****\n");
    EXPECT_EQ(relay.status, 9);
    EXPECT_EQ(sentLines,
              (std::vector<std::string>{"guest", "", "set silence 1", "set shout 0", "set kibitz 0",
                                        "set tell 0", "set chanoff 1", "set echo 1"}));
    // There is one report for each poll, made after the poll's lines were handled, so it shows the
    // status they led to.
    EXPECT_EQ(host.sent("TcpStatus"), (std::vector<std::string>{"5", "7", "9"}));
}

TEST_F(RelayConnectionTest, RegisteredLoginSendsThePasswordAtThePromptOnly) {
    relay.login    = "Korvanist";
    // The space and the ampersand would damage the request target if they were not
    // percent-encoded, so this also checks the encoding on the way out.
    relay.password = "pa ss&word";
    polling(2);
    poll("login:\n");
    EXPECT_EQ(relay.status, 4);
    poll("Welcome back\n");
    EXPECT_EQ(relay.status, 4);
    poll("password: ");
    EXPECT_EQ(relay.status, 7);
    EXPECT_EQ(sentLines, (std::vector<std::string>{"Korvanist", "pa ss&word"}));
    // The password must reach the bridge but none of the messages to the front-end, where it could
    // be displayed.
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.argument.find("pa ss&word"), std::string::npos) << m.name;
    }
}

TEST_F(RelayConnectionTest, PasswordComesFromTheEnvironment) {
    ::setenv(relay::PASSWORD_VARIABLE, "from-setting", 1);
    // The variable is read while the relay is constructed. Removing it afterwards does not change
    // this relay, and the one built next finds none.
    RelayConnection r(host);
    ::unsetenv(relay::PASSWORD_VARIABLE);
    EXPECT_EQ(r.password, "from-setting");
    RelayConnection unset(host);
    EXPECT_EQ(unset.password, "");
}

TEST_F(RelayConnectionTest, TypedCommandInStatusTwoBecomesTheLogin) {
    polling(2);
    // The server gets the line as typed, while the stored login loses its spaces. The status then
    // goes to 4, as when the relay sends a registered name itself.
    relay.SendLinesOUT("CMD: Anna Karin");
    EXPECT_EQ(sentLines, std::vector<std::string>{"Anna Karin"});
    EXPECT_EQ(relay.login, "AnnaKarin");
    EXPECT_EQ(relay.status, 4);

    relay.SendLinesOUT("CMD: finger");
    EXPECT_EQ(sentLines.back(), "finger");
    EXPECT_EQ(relay.login, "AnnaKarin") << "only in status 2";
    relay.SendLinesOUT("CMD: ");
    EXPECT_EQ(sentLines.size(), 2u) << "a bare prefix is no command";
}

TEST_F(RelayConnectionTest, ManualModeWaitsForTheUser) {
    polling(2);
    relay.AutoMode("OFF");
    poll("login:\n");
    EXPECT_EQ(relay.status, 2);
    relay.AutoMode("on");
    EXPECT_FALSE(relay.autoCmds) << "only ON switches it on";
    relay.AutoMode("ON");
    // The prompt has to come again. The one that arrived in manual mode was passed over and is not
    // looked at later.
    poll("login:\n");
    EXPECT_EQ(relay.status, 5);
}

struct SeekCase {
    const char* line;
    const char* answer;  // "" when the seek is not answered
};

// The minutes must match as a whole number: "100 0" and "150 0" begin like 10 and 15 but are
// refused. Blitz and standard both count, an increment does no harm, and letter case is ignored.
// The answer is the quoted text exactly as the server wrote it, so a seek without both quotes gets
// none.
TEST_F(RelayConnectionTest, AnswersOnlySeeksOfTenFifteenOrTwentyMinutes) {
    const SeekCase cases[] = {
        {"Quick (1700) seeking 5 0 unrated blitz (\"play 7\" to respond)", ""},
        {"Slow (1500) seeking 15 0 unrated blitz (\"play 12\" to respond)", "play 12"},
        {"Long (1500) seeking 100 0 rated standard (\"play 3\" to respond)", ""},
        {"Long (1500) seeking 150 0 rated standard (\"play 3\" to respond)", ""},
        {"Even (1600) seeking 20 5 rated standard (\"play 9\" to respond)", "play 9"},
        {"Ten (1600) seeking 10 0 rated Blitz (\"Play 4\" to respond)", "Play 4"},
        {"Zip (1600) seeking 10 0 rated lightning (\"play 5\" to respond)", ""},
        {"Odd (1600) seeking 15 0 unrated blitz, say play", ""},
        {"Odd (1600) seeking 15 0 unrated blitz (\"play 6 to respond)", ""},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.line);
        // polling() leaves sentLines as it is, and an answer from the previous case would make
        // this one fail.
        sentLines.clear();
        polling(9);
        line(c.line);
        if (*c.answer != '\0') {
            EXPECT_EQ(sentLines, std::vector<std::string>{c.answer});
            EXPECT_EQ(relay.status, 11);
        } else {
            EXPECT_TRUE(sentLines.empty());
            EXPECT_EQ(relay.status, 9);
        }
    }
}

// A seek can arrive only in a running session, so it proves that the login is over even if the
// expected lines were missed. That first seek just moves the status; the second one, at status 9,
// is held back by manual mode.
TEST_F(RelayConnectionTest, SeekDuringLoginJumpsToReadyWithoutAnswering) {
    polling(4);
    line("Slow (1500) seeking 15 0 unrated blitz (\"play 12\" to respond)");
    EXPECT_EQ(relay.status, 9);
    EXPECT_TRUE(sentLines.empty());

    relay.AutoMode("OFF");
    line("Slow (1500) seeking 15 0 unrated blitz (\"play 12\" to respond)");
    EXPECT_EQ(relay.status, 9);
    EXPECT_TRUE(sentLines.empty());
}

TEST_F(RelayConnectionTest, RefusedSeekReturnsToReady) {
    polling(11);
    line("Sorry, that seek is not available.");
    EXPECT_EQ(relay.status, 9);
}

// Status 10 means that an answer is due but has not gone out, and 11 that it has. Writes fail
// here, so the relay stays at 10 until the time-out gives the seek up.
TEST_F(RelayConnectionTest, UnansweredSeekTimesOutAfterTwentySeconds) {
    polling(9);
    relay.frame();  // wantPlayTime = now
    const double seekTime = host.clock;
    failSends             = true;
    line("Slow (1500) seeking 15 0 unrated blitz (\"play 12\" to respond)");
    EXPECT_EQ(relay.status, 10) << "the answer did not go out";
    // The last step reaches exactly 20.0 seconds and the status is still 10, so the time-out needs
    // more than twenty seconds; 20.05 is enough.
    while (host.clock < seekTime + 19.9) {
        poll();
        ASSERT_EQ(relay.status, 10);
    }
    host.clock = seekTime + 20.05;
    relay.frame();
    EXPECT_EQ(relay.status, 9);
    failSends = false;
    poll();
    // With writes working again, a leftover "play 12" would go out in these polls and accept a
    // seek that is long out of date.
    poll();
    EXPECT_TRUE(sentLines.empty()) << "the late answer is withdrawn";
}

TEST_F(RelayConnectionTest, FailedSeekAnswerIsResentByTheNextPoll) {
    polling(9);
    failSends = true;
    line("Slow (1500) seeking 15 0 unrated blitz (\"play 12\" to respond)");
    failSends = false;
    poll();
    EXPECT_EQ(sentLines, std::vector<std::string>{"play 12"});
    EXPECT_EQ(relay.status, 11);
}

struct ColourCase {
    const char* login;
    const char* colour;
};

// The first name in the brackets plays white and the second black, so the same line gives Bobby
// black and Alice white.
TEST_F(RelayConnectionTest, GameLineTellsOurColour) {
    const ColourCase cases[] = {{"Bobby", "black"}, {"Alice", "white"}};
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.login);
        polling(11);
        relay.login = c.login;
        line("{Game 7 (Alice vs. Bobby) Creating rated blitz match.}");
        EXPECT_EQ(host.sent("TcpOurColor"), std::vector<std::string>{c.colour});
        EXPECT_EQ(relay.status, 21);
    }
}

// The "Creating:" line says that a game is coming and leads to 20; the colour is settled by the
// later line with both players. Lines about other games may come in between, so that line counts
// only if it names our login.
TEST_F(RelayConnectionTest, CreationThenPlayersLineOverTwoPolls) {
    polling(11);
    relay.login = "GuestABCD";
    poll("Creating: GuestABCD (++++) Slow (1500) unrated blitz 15 0\n");
    EXPECT_EQ(relay.status, 20);
    poll("{Game 42 (Slow vs. Other) Creating unrated blitz match.}\n");
    EXPECT_EQ(relay.status, 20) << "a game of other players";
    poll("{Game 43 (Slow vs. GuestABCD) Creating unrated blitz match.}\n");
    // The messages were not cleared between the polls, so a single entry also shows that the two
    // earlier lines reported no colour.
    EXPECT_EQ(host.sent("TcpOurColor"), std::vector<std::string>{"black"});
    EXPECT_EQ(relay.status, 21);
}

TEST_F(RelayConnectionTest, MovesGoOutOnceAtTheNextPollResignAndDrawAtOnce) {
    polling(21);
    relay.Movement("e2e4");
    EXPECT_TRUE(sentLines.empty());
    poll();
    // The second poll would send the move again if it stayed in the queue after going out.
    poll();
    EXPECT_EQ(sentLines, std::vector<std::string>{"e2e4"});
    relay.SendLinesOUT("draw");
    relay.SendLinesOUT("resign");
    // Without the "CMD: " prefix only certain words get through; this one is dropped and not
    // queued.
    relay.SendLinesOUT("hello");
    EXPECT_EQ(sentLines, (std::vector<std::string>{"e2e4", "draw", "resign"}));
    relay.StartNextGame("");
    EXPECT_EQ(relay.status, 9);
}

TEST_F(RelayConnectionTest, MoveWaitsWhileTheBridgeFails) {
    polling(21);
    relay.Movement("g1f3");
    failSends = true;
    poll();
    // The line leaves the queue when the bridge has acknowledged it, not when it is first tried,
    // so a move survives a failed request.
    EXPECT_EQ(relay.unsentLines(), std::deque<std::string>{"g1f3"});
    failSends = false;
    poll();
    poll();
    EXPECT_EQ(sentLines, std::vector<std::string>{"g1f3"});
    EXPECT_TRUE(relay.unsentLines().empty());
}

TEST_F(RelayConnectionTest, FailedPollsBackOffToAtMostFiveRequestsASecond) {
    polling(2);
    failReads = true;
    std::vector<double> attempts;
    for (int frame = 1; frame <= 600; ++frame) {  // ten seconds at 60 frames a second
        host.clock       = frame / 60.0;
        const int before = reads;
        relay.frame();
        if (reads > before) {
            attempts.push_back(host.clock);
        }
    }
    ASSERT_GE(attempts.size(), 4u);
    // Ten seconds at no more than five requests a second.
    EXPECT_LE(attempts.size(), 50u);
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        EXPECT_GE(attempts[i] - attempts[i - 1], relay.time_difference - 1e-9);
        // The relay can act only on a frame, so a wait may end a little late; 0.05 seconds allows
        // for three frames.
        EXPECT_LE(attempts[i] - attempts[i - 1], RelayConnection::MAX_BACKOFF_SECONDS + 0.05);
    }
    EXPECT_GT(attempts.back() - attempts[attempts.size() - 2], 1.0) << "the wait grows";
    EXPECT_EQ(relay.lastUpdate, 0) << "a failed read abandons the poll";
    EXPECT_TRUE(host.sent("TcpStatus").empty());

    failReads = false;
    inBuffer  = "login:\n";
    // The longer wait from the failures may still be running when the bridge returns, so up to
    // four seconds of frames are allowed.
    for (int frame = 0; frame < 4 * 60 && relay.status != 5; ++frame) {
        host.clock += 1.0 / 60;
        relay.frame();
    }
    EXPECT_EQ(relay.status, 5) << "the bridge is back: the poll goes on";
    EXPECT_EQ(relay.failedRequests(), 0);
    EXPECT_GT(relay.lastUpdate, 0);
}

TEST_F(RelayConnectionTest, LineFloodIsActedOnWithinAFrameBudgetAndSetUpGoesOutOnce) {
    polling(7);
    failSends = true;  // the bridge takes reads but never writes
    std::string flood;
    for (int i = 0; i < 200; ++i) {
        flood += "line " + std::to_string(i) + "\n";
    }
    poll(flood);
    // The status moves on although none of the set-up commands has gone out; they stay queued
    // until writes work.
    EXPECT_EQ(relay.status, 9);
    EXPECT_EQ(host.sent("TcpAddMessage").size(),
              static_cast<std::size_t>(RelayConnection::LINES_PER_FRAME));
    const int readsBefore = reads;
    // Ten frames after the first must finish all 200 lines, which takes at least 19 lines a frame.
    for (int frame = 0; frame < 10; ++frame) {
        host.clock += 1.0 / 60;
        relay.frame();
    }
    EXPECT_EQ(host.sent("TcpAddMessage").size(), 200u);
    EXPECT_LE(reads, readsBefore + 2) << "no new poll while lines wait";
    // The six set-up commands wait in the queue once, behind nothing else.
    EXPECT_EQ(relay.unsentLines().size(), 6u);
    failSends = false;
    // Failed writes have lengthened the wait between requests, so the queue gets four seconds to
    // empty.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        host.clock += 1.0 / 60;
        relay.frame();
    }
    EXPECT_EQ(sentLines, (std::vector<std::string>{"set silence 1", "set shout 0", "set kibitz 0",
                                                   "set tell 0", "set chanoff 1", "set echo 1"}));
}

// The empty line and the acknowledgement in the middle of the text are dropped. The "\r" stays,
// and the last line, which broke off, is given a line feed.
TEST_F(RelayConnectionTest, LinesKeepCarriageReturnsAndSkipAcknowledgements) {
    polling(9);
    poll("one\r\n\n[PUTTY-FICS-IN-BUFFER-OK]\ntwo");
    EXPECT_EQ(host.sent("TcpAddMessage"), (std::vector<std::string>{"one\r\n", "two\n"}));
}

// In both prompts there is no name to take, so the old login has to stay. The line was fed in
// without a poll, so the status stops at 6, with the password still to be sent.
TEST_F(RelayConnectionTest, GuestPromptWithoutQuotedNameKeepsTheLogin) {
    for (const char* prompt :
         {"Press return to enter the server", "Press return to enter the server as \"\":"}) {
        SCOPED_TRACE(prompt);
        relay.login = "guest";
        polling(5);
        line(prompt);
        EXPECT_EQ(relay.login, "guest");
        EXPECT_EQ(relay.status, 6);
    }
    // An empty name would be found in every game line and claim other players' games.
    relay.status = 20;
    line("{Game 42 (Slow vs. Other) Creating unrated blitz match.}");
    EXPECT_EQ(relay.status, 20);
}

TEST_F(RelayConnectionTest, ExitLineGoesOutWhilePolling) {
    polling(9);
    // No frame follows, so the line must go out within the call itself: after the exit there is no
    // later poll to carry it.
    relay.applicationExit();
    EXPECT_EQ(sentLines, std::vector<std::string>{"EXIT_FICSCALL"});
}

}  // namespace
}  // namespace korvane::relaytest
