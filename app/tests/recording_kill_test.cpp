// A recorded test in a real TavrixPro that is killed half way: its temporary recording plays
// to its last whole capture buffer in any reader, and the next start keeps it under a name of
// its own beside it, telling the user where, so the next recorded test cannot record over it,
// and enters it in the test database, whose player plays it.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

// What a command prints (its error stream too) and its exit status.
std::pair<std::string, int> output_of(const std::string& command) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return {out, -1};
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

constexpr size_t kBufferBytes = 22000;  // one capture buffer: 5500 stereo 16-bit frames
constexpr size_t kBytesPerSecond = 44100;

TEST(RecordingKill, AKilledRecordedTestLeavesARecordingThatPlaysAndTheNextStartKeepsIt) {
    ProgramFolder folder;
    const fs::path temp = folder.path() / "Temp.wav";
    {
        ProgramRun run(folder.path(), "record,start");
        ASSERT_TRUE(run.wait_for("driver: step start")) << run.said();
        // Killed once the recording holds more than a second, however slowly this machine records.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const auto recorded = [&] {
            std::error_code ec;
            const auto size = fs::file_size(temp, ec);
            return ec ? 0 : size;
        };
        while (recorded() <= 46 + kBytesPerSecond + kBufferBytes && std::chrono::steady_clock::now() < until &&
               run.said().find("failed:") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(run.said().find("failed:"), std::string::npos) << run.said();
        run.signal(SIGKILL);
        ASSERT_EQ(run.wait(), 128 + SIGKILL);
    }
    ASSERT_TRUE(fs::exists(temp));
    const std::string left = slurp(temp);
    ASSERT_GT(left.size(), 46u + kBytesPerSecond);
    // The header covers what the file holds, to within the one buffer a kill can cut.
    const uint32_t data = le32(left, 42);
    EXPECT_LE(data, left.size() - 46);
    EXPECT_LE(left.size() - 46 - data, kBufferBytes);
    EXPECT_GE(le32(left, 4), 38u + data);
    const auto [soxi, soxi_status] = output_of("soxi '" + temp.string() + "'");
    std::printf("soxi of the killed program's recording (%zu bytes):\n%s", left.size(), soxi.c_str());
    ASSERT_EQ(soxi_status, 0) << soxi;
    const auto [samples, samples_status] = output_of("soxi -s '" + temp.string() + "'");
    ASSERT_EQ(samples_status, 0) << samples;
    EXPECT_EQ(std::stoul(samples) * 4, data);
    // sox reads every sample the header gives, with no complaint.
    const auto [read, read_status] = output_of("sox '" + temp.string() + "' -t raw /dev/null");
    EXPECT_EQ(read_status, 0) << read;
    EXPECT_EQ(read, "");

    // The next start keeps it beside itself, says where and enters it in the database after
    // the recording already there; the player plays it; the program ends as usual.
    ProgramRun next(folder.path(), "play:2,end:menu");
    EXPECT_EQ(next.wait(), 0) << next.said();
    const std::string said = next.said();
    const std::string told = "driver: box: The program ended last time before a recorded test's recording was named. That recording is kept as \"";
    const size_t at = said.find(told);
    ASSERT_NE(at, std::string::npos) << said;
    const size_t from = at + told.size();
    const fs::path kept = said.substr(from, said.find('"', from) - from);
    EXPECT_EQ(kept.parent_path(), folder.path());
    EXPECT_EQ(slurp(kept), left);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_NE(said.find("TavrixPro: The program ended last time before a recorded test's recording was named."), std::string::npos) << said;
    EXPECT_NE(said.find("\". It is entered in the test database under \"Recordings\"", from), std::string::npos) << said;
    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    EXPECT_EQ(db[2].Subject, kept.string());
    EXPECT_EQ(db[2].Mode, testdb::testrecord::kRecording);
    EXPECT_EQ(db[2].CaseTag, "Recordings");
    EXPECT_TRUE(db[3].is_free());
    EXPECT_NE(said.find("driver: play: Stop"), std::string::npos) << said;
    EXPECT_EQ(said.find("failed"), std::string::npos) << said;
}

}  // namespace
}  // namespace app::test
