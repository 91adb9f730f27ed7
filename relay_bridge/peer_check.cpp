#include "relay_bridge/peer_check.h"

#include <cstdio>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace korvane::relaybridge {

namespace {

// 127.0.0.1 as the table writes it: the address's bytes in the machine's order.
bool isLoopback(unsigned address) {
    return address == 0x0100007F || address == 0x7F000001;
}

// The inode of the socket whose local end is 127.0.0.1:`from` and whose remote end is
// 127.0.0.1:`to`, or 0.
unsigned long socketInode(int from, int to) {
    std::FILE* table = std::fopen("/proc/net/tcp", "re");
    if (table == nullptr) {
        return 0;
    }
    char line[512];
    unsigned long inode = 0;
    // The first line names the columns.
    if (std::fgets(line, sizeof line, table) != nullptr) {
        while (inode == 0 && std::fgets(line, sizeof line, table) != nullptr) {
            unsigned localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0;
            unsigned long entryInode = 0;
            // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid
            // timeout inode"
            if (std::sscanf(line, " %*d: %8X:%4X %8X:%4X %*X %*X:%*X %*X:%*X %*X %*u %*u %lu",
                            &localAddress, &localPort, &remoteAddress, &remotePort, &entryInode)
                    == 5
                && static_cast<int>(localPort) == from && static_cast<int>(remotePort) == to
                && isLoopback(localAddress) && isLoopback(remoteAddress)) {
                inode = entryInode;
            }
        }
    }
    std::fclose(table);
    return inode;
}

}  // namespace

bool connectionOwnedBy(int localPort, int peerPort, pid_t pid) {
    const unsigned long inode = socketInode(peerPort, localPort);
    if (inode == 0 || pid <= 0) {
        return false;
    }
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir                 = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    bool owned               = false;
    while (!owned) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        char target[64];
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t n        = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0) {
            target[n] = '\0';
            owned     = wanted == target;
        }
    }
    ::closedir(dir);
    return owned;
}

}  // namespace korvane::relaybridge
