/*
 * Tests the preference stores: one that lives in memory and one that keeps a JSON file. Most file
 * tests follow the same path: put a file in a temporary folder, open a store on it, change a
 * value, then open a second store to see what reached the disk. A file the store cannot accept
 * must be moved aside with its bytes intact, and opening alone must not create a new one. Writes
 * show at once in the store that made them, while flush or the store's end puts them on disk. The
 * last test kills a writing process again and again to check that the file stays whole.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        // The counter separates folders within one process and the process id separates processes,
        // so no two live tests share a path.
        static int n = 0;
        path         = fs::temp_directory_path()
               / ("korvane-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, which is why tests also check that the path exists.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(MemoryPreferences, DefaultsTypesAndEraseAll) {
    MemoryPreferenceStore s;
    EXPECT_EQ(s.getInt("sidePref"), 0);
    EXPECT_EQ(s.getInt("sidePref", 2), 2);
    EXPECT_EQ(s.getString("SavedGameList", "empty"), "empty");
    s.setInt("ChessStr", 5);
    s.setString("profName1", "");
    EXPECT_EQ(s.getInt("ChessStr", 3), 5);
    EXPECT_TRUE(s.hasKey("profName1"));  // empty is not absent
    EXPECT_EQ(s.getString("profName1", "Player 1"), "");
    // A value of the other type reads as the default.
    EXPECT_EQ(s.getString("ChessStr", "x"), "x");
    // The key exists but holds a string, so the caller's default of 9 comes back; the text is not
    // converted to a number.
    EXPECT_EQ(s.getInt("profName1", 9), 9);
    EXPECT_EQ(s.getInt("chessstr", 3), 3);  // keys are case-sensitive
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("ChessStr"));
}

TEST(FilePreferences, WritesSurviveReopenAndMissingFileIsEmpty) {
    TempDir d;
    fs::path file = d.path / "sub" / "prefs.json";
    {
        FilePreferenceStore s(file);
        EXPECT_FALSE(s.hasKey("Sounds"));
        EXPECT_FALSE(fs::exists(file));  // reading never creates the file
        s.setInt("Sounds", 1);
        s.setString("SavedGameList", "1. e4 e5 ");
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
        // has no plain int literal.
        s.setInt("LoggedMoves", -2147483647 - 1);
        EXPECT_EQ(s.getInt("Sounds"), 1);  // visible at once
    }
    FilePreferenceStore again(file);
    EXPECT_EQ(again.getInt("Sounds"), 1);
    EXPECT_EQ(again.getString("SavedGameList"), "1. e4 e5 ");
    EXPECT_EQ(again.getInt("LoggedMoves"), INT32_MIN);
    // Checks the text on disk too: ordinary strings stay readable, with a space after the colon.
    EXPECT_NE(slurp(file).find("\"SavedGameList\": \"1. e4 e5 \""), std::string::npos);
    again.deleteAll();
    EXPECT_FALSE(FilePreferenceStore(file).hasKey("Sounds"));
}

TEST(FilePreferences, AnyBytesRoundTrip) {
    TempDir d;
    fs::path file = d.path / "prefs.json";
    // The explicit length keeps the bytes after the embedded zero, at which a plain C string would
    // end.
    std::string binKey("k\0\xff\xfe", 4);
    // Seven bytes that need care in JSON: a stray continuation byte, two control characters, a
    // zero, a quote, a backslash and a UTF-8 lead byte with nothing after it.
    std::string binValue("\x80\x01\0\"\\\n\xc3", 7);
    std::string utf8 = "K\xC3\xB6nig \xE2\x99\x94";
    {
        FilePreferenceStore s(file);
        s.setString(binKey, binValue);
        s.setString(utf8, utf8);
        s.setInt(std::string("\xc0\xaf", 2), 7);  // overlong form: not UTF-8
    }
    FilePreferenceStore r(file);
    EXPECT_EQ(r.getString(binKey), binValue);
    EXPECT_EQ(r.getString(utf8), utf8);
    EXPECT_EQ(r.getInt(std::string("\xc0\xaf", 2)), 7);
    // Three distinct keys went in, so a count of 3 shows that none was merged, dropped or left in
    // an encoded form beside its original.
    EXPECT_EQ(r.values().size(), 3u);
}

TEST(FilePreferences, CorruptFileIsMovedAsideAndReplacedOnlyByNextWrite) {
    const char* cases[] = {
        "{\"format\": \"korvane-preferences\", \"values\": {\"a\": 1",  // truncated
        "not json at all", "[1, 2, 3]", "", "{\"values\": 5}"};
    // The inputs differ in kind: cut-off JSON, no JSON, a wrong top-level type, an empty file, and
    // "values" that is not an object. Each must be treated as damage to the whole file.
    for (const char* text : cases) {
        TempDir d;
        fs::path file = d.path / "prefs.json";
        std::ofstream(file, std::ios::binary) << text;
        FilePreferenceStore s(file);
        EXPECT_FALSE(s.hasKey("a")) << text;
        // The move happens when the store opens, before it has written anything.
        EXPECT_FALSE(fs::exists(file)) << text;
        ASSERT_FALSE(s.quarantined().empty()) << text;
        EXPECT_EQ(slurp(s.quarantined()), text);
        s.setInt("b", 2);
        EXPECT_EQ(FilePreferenceStore(file).getInt("b"), 2);
        // The new file must not replace the copy put aside, which is the user's only way back to
        // the old content.
        EXPECT_TRUE(fs::exists(s.quarantined()));
    }
}

TEST(FilePreferences, EntriesOfUnknownTypeAreSkippedTheRestKept) {
    PreferenceMap m;
    ASSERT_TRUE(decodePreferences(
        R"({"values": {"ok": 3, "f": 1.5, "big": 99999999999, "list": [1], "s": "x"}})", m));
    // Of five entries two remain: 1.5 is no integer, 99999999999 exceeds the 32-bit maximum of
    // 2147483647, and a list is neither an integer nor a string.
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(m.at("ok")), 3);
    EXPECT_EQ(std::get<std::string>(m.at("s")), "x");
}

TEST(FilePreferences, DefaultLocationHonoursOverrideThenXdgThenHome) {
    struct Saved {
        std::string name, value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"KORVANE_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        // Copies the text, since later setenv calls may invalidate the pointer from getenv, and
        // notes apart whether the variable existed, because empty and unset differ.
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    ::setenv("KORVANE_CONFIG_DIR", "/tmp/kv-over", 1);
    EXPECT_EQ(FilePreferenceStore::defaultLocation(), fs::path("/tmp/kv-over/prefs.json"));
    ::unsetenv("KORVANE_CONFIG_DIR");
    ::setenv("XDG_CONFIG_HOME", "/tmp/kv-xdg", 1);
    EXPECT_EQ(FilePreferenceStore::defaultLocation(), fs::path("/tmp/kv-xdg/korvane/prefs.json"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    ::setenv("HOME", "/tmp/kv-home", 1);
    EXPECT_EQ(FilePreferenceStore::defaultLocation(),
              fs::path("/tmp/kv-home/.config/korvane/prefs.json"));
    // The environment belongs to the whole process, so later tests would otherwise see these
    // folders.
    for (const auto& e : saved) {
        if (e.set)
            ::setenv(e.name.c_str(), e.value.c_str(), 1);
        else
            ::unsetenv(e.name.c_str());
    }
}

TEST(FilePreferences, UnwritableFolderKeepsValuesInMemory) {
    TempDir d;
    std::ofstream(d.path / "plain-file") << "x";  // a file where the folder should be
    FilePreferenceStore s(d.path / "plain-file" / "prefs.json");
    s.setInt("a", 1);
    // There is no flush before this, so the query itself has to report the outcome of the write
    // just requested.
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_EQ(s.getInt("a"), 1);
}

// The files of `dir` whose names start with "prefs.json.corrupt-".
std::vector<fs::path> keptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
            out.push_back(e.path());
    return out;
}

// A store opened on `file` in a thread of its own, so that a reader that blocks shows as a
// failure instead of hanging the test.
std::unique_ptr<FilePreferenceStore> openWithin(const fs::path& file, std::chrono::seconds limit) {
    // The async policy forces a real thread. A deferred call would never become ready in wait_for
    // and would run inside get(), on the test's own thread.
    auto opening = std::async(std::launch::async,
                              [file] { return std::make_unique<FilePreferenceStore>(file); });
    if (opening.wait_for(limit) != std::future_status::ready) {
        // Release a reader stuck on a FIFO so the thread can end.
        const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing fails when the FIFO has no reader, so a negative
        // descriptor is normal here. If it succeeds, closing it gives the stuck reader its end of
        // file.
        if (fd >= 0)
            ::close(fd);
        ADD_FAILURE() << "opening the store blocked";
    }
    return opening.get();
}

TEST(FilePreferences, AnythingButARegularFileOfSaneSizeIsMovedAsideWithoutBlocking) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Each entry would trap a naive reader in its own way: a FIFO blocks on opening, a folder
    // cannot be read as a file, and /dev/zero never ends. The oversized file is valid JSON whose
    // padding alone equals the cap, so only its size can rule it out.
    const Case cases[] = {
        {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"oversized",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::binary)
                 << R"({"values": {"a": 1, "pad": ")"
                 << std::string(FilePreferenceStore::MAX_FILE_BYTES, 'x') << "\"}}";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const fs::path file = d.path / "prefs.json";
        c.make(file);
        auto store = openWithin(file, std::chrono::seconds(5));
        EXPECT_TRUE(store->values().empty());
        ASSERT_FALSE(store->quarantined().empty());
        // symlink_status looks at the entry itself. For the device case that is the link, which
        // must have been moved, not the /dev/zero it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(store->quarantined())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        store->setInt("b", 2);
        EXPECT_TRUE(store->lastWriteOk());
        // The write must have made a new regular file rather than gone through a link or into a
        // FIFO.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(FilePreferenceStore(file).getInt("b"), 2);
    }
}

TEST(FilePreferences, WrongTypedEntriesAreCopiedAsideBeforeTheWriteThatDropsThem) {
    TempDir d;
    const fs::path file    = d.path / "prefs.json";
    const std::string text = R"({"values": {"ok": 3, "f": 1.5, "big": 99999999999, "s": "x"}})";
    std::ofstream(file, std::ios::binary) << text;
    {
        FilePreferenceStore s(file);
        EXPECT_EQ(s.getInt("ok"), 3);
        EXPECT_EQ(s.getString("s"), "x");
        EXPECT_TRUE(keptAside(d.path).empty()) << "reading alone changes nothing";
        EXPECT_EQ(slurp(file), text);
        // Two changes follow, yet only the first write may make a copy: after it the file no
        // longer holds the entries being dropped.
        s.setInt("b", 2);
        s.setInt("c", 4);
    }
    const auto aside = keptAside(d.path);
    ASSERT_EQ(aside.size(), 1u) << "one copy, before the first write";
    EXPECT_EQ(slurp(aside.front()), text);
    FilePreferenceStore again(file);
    EXPECT_EQ(again.getInt("ok"), 3);
    EXPECT_EQ(again.getInt("c"), 4);
    again.setInt("d", 5);
    // `again` is still open when the folder is counted, so its write has to be finished first.
    again.flush();
    EXPECT_EQ(keptAside(d.path).size(), 1u) << "a clean file needs no copy";
}

TEST(FilePreferences, NestingDeeperThanTheStoreWritesIsDamage) {
    // Two million brackets: a parser that recurses once per bracket could exhaust the stack here
    // instead of returning false.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    PreferenceMap m;
    EXPECT_FALSE(decodePreferences(deep, m));
    // The outer object, "values" and one list make three levels, which pass in the next check; the
    // second list is a fourth and fails.
    EXPECT_FALSE(decodePreferences(R"({"values": {"a": [[1]]}})", m));
    EXPECT_TRUE(decodePreferences(R"({"values": {"a": [1], "b": "[[[[["}})", m))
        << "brackets inside a string are text";

    TempDir d;
    const fs::path file    = d.path / "prefs.json";
    const std::string text = R"({"values": {"a": 1, "deep": )" + std::string(200000, '[')
                             + std::string(200000, ']') + "}}";
    std::ofstream(file, std::ios::binary) << text;
    FilePreferenceStore s(file);
    // "a" is a good entry, but too deep a nesting rejects the whole file, unlike a wrong-typed
    // value, which costs only itself.
    EXPECT_FALSE(s.hasKey("a"));
    ASSERT_FALSE(s.quarantined().empty());
    EXPECT_EQ(slurp(s.quarantined()), text) << "kept whole, not rewritten";
}

TEST(FilePreferences, WritesAreSeenAtOnceAndOnDiskOnceTheStoreEnds) {
    TempDir d;
    const fs::path file = d.path / "prefs.json";
    // A large file (within the cap) is read whole.
    {
        PreferenceMap big;
        // Half the cap leaves room for the JSON around the string, so the file stays acceptable
        // while still being large.
        big["blob"] = std::string(FilePreferenceStore::MAX_FILE_BYTES / 2, 'q');
        std::ofstream(file, std::ios::binary) << encodePreferences(big);
    }
    {
        FilePreferenceStore s(file);
        EXPECT_EQ(s.getString("blob").size(), FilePreferenceStore::MAX_FILE_BYTES / 2);
        for (int i = 0; i < 500; ++i) {
            s.setInt("counter", i);
            // Read back after each change without a flush, so the answer cannot depend on the disk
            // having caught up.
            ASSERT_EQ(s.getInt("counter"), i);
        }
        s.deleteKey("blob");
        EXPECT_FALSE(s.hasKey("blob"));
        // Another store of this process opening the file sees the writes made so far.
        FilePreferenceStore other(file);
        EXPECT_EQ(other.getInt("counter"), 499);
        // Nothing flushes after this, so the value can reach the disk only through the store's
        // destructor at the end of the block.
        s.setString("last", "written at the end");
    }
    FilePreferenceStore again(file);
    EXPECT_EQ(again.getInt("counter"), 499);
    EXPECT_EQ(again.getString("last"), "written at the end");
    EXPECT_FALSE(again.hasKey("blob"));
    again.deleteAll();
    again.flush();
    EXPECT_TRUE(FilePreferenceStore(file).values().empty());
}

// The value a writer stores at step n: its own length and a repeated letter, so a
// reader can tell a whole value from a torn one.
std::string payload(int n) {
    // Lengths run from 200 to 3199 and change with each step, so remains of a longer value would
    // show. For n = 100 this is 200 + 3700 % 3000 = 900, with the letter 'a' + 22, 'w'.
    int len = 200 + (n * 37) % 3000;
    return std::to_string(n) + ":" + std::string(static_cast<std::size_t>(len), char('a' + n % 26));
}

// Takes the number before the colon and rebuilds the value from it; a missing, extra or mixed-in
// byte makes the comparison fail. Without a colon `n` is left as it was.
bool wholePayload(const std::string& s, int& n) {
    auto colon = s.find(':');
    if (colon == std::string::npos)
        return false;
    n = std::stoi(s.substr(0, colon));
    return s == payload(n);
}

TEST(FilePreferencesCrash, KilledWriterNeverLeavesATornOrOlderFile) {
    TempDir d;
    fs::path file = d.path / "prefs.json";
    // The fixed seed repeats the same sequence of delays on each run, though where a kill lands
    // still depends on scheduling.
    std::mt19937 rng(12345);
    // Starts below 0, because a file without a counter counts as 0 and must pass the first
    // comparison.
    int lastCounter = -1;
    int kills       = 0;
    for (int round = 0; round < 40; ++round) {
        // The child says when its first step is on disk, so that every kill lands among
        // writes however slowly the child starts (sanitizer builds, a loaded machine).
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            FilePreferenceStore s(file);
            // Goes on from the stored counter, so the numbers keep rising over the rounds and a
            // fallback to an older file shows as a smaller one.
            int n = s.getInt("counter", 0);
            for (int i = 0; i < 100000; ++i) {
                ++n;
                s.setString("blob", payload(n));
                s.setInt("counter", n);
                if (i == 0) {
                    s.flush();
                    const char ready = 1;
                    (void)!::write(started[1], &ready, 1);
                    ::close(started[1]);
                }
            }
            ::_exit(0);
        }
        ::close(started[1]);
        // Waits for the child's byte. The parent has closed its own write end, so a child that
        // dies early ends the read instead of leaving it blocked.
        char ready = 0;
        (void)!::read(started[0], &ready, 1);
        ::close(started[0]);
        // A delay of 2 to just under 22 milliseconds, so kills fall at different points of the
        // write cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that finished its loop before the signal exits normally and is not counted as
        // killed.
        if (WIFSIGNALED(status))
            ++kills;

        if (!fs::exists(file))
            continue;  // killed before its first write
        PreferenceMap m;
        // Decoded directly from the bytes rather than through a store, which would move a damaged
        // file aside and hide the failure.
        ASSERT_TRUE(decodePreferences(slurp(file), m)) << "round " << round;
        // The very first step may have stored its blob but not yet its counter.
        int counter = m.count("counter") ? std::get<std::int32_t>(m.at("counter")) : 0;
        int blobN   = -1;
        ASSERT_TRUE(m.count("blob"));
        ASSERT_TRUE(wholePayload(std::get<std::string>(m.at("blob")), blobN));
        // The blob is written before the counter of the same step.
        EXPECT_TRUE(blobN == counter || blobN == counter + 1);
        EXPECT_GE(counter, lastCounter) << "a durable write was lost";
        // Carried into the next round, whose child starts from this same file and so may only
        // reach this number or a higher one.
        lastCounter = counter;
    }
    // Over 30 of the 40 rounds must end in a real kill; otherwise the checks above would have
    // passed without testing interrupted writes.
    EXPECT_GT(kills, 30);
    EXPECT_GT(lastCounter, 0);
    // No torn temporaries are left behind once a new store opens the folder.
    FilePreferenceStore reopened(file);
    for (const auto& e : fs::directory_iterator(d.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

}  // namespace
