// The whole live road on the simulated card, compared byte for byte with a committed
// listing: every segment the line monitor delivers (its 8-bit samples and what the scan and
// the Vorn layers made of it), every SegmentDetected8 with the types and values of its 15
// arguments, and the recording. Any change of arithmetic anywhere on the road shows here.
//
// To write the listing anew after an intended change: QV_WRITE_GOLDEN=1 live_tests
// --gtest_filter='*Golden*', then review the difference before committing it.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "analysis/analysis_shared.h"
#include "live/tests/live_road_fixture.h"
#include "platform/audio/sim/sim_source.h"

namespace live {
namespace {

namespace fs = std::filesystem;
using platform::basic::VarType;
using testing::source_dir;

fs::path golden_path() { return source_dir() / "live/tests/golden/live_road.txt"; }

uint64_t fnv1a(const void* data, size_t size, uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}
std::string digest(const std::vector<uint8_t>& bytes) {
    return std::to_string(bytes.size()) + ":" + hex(fnv1a(bytes.data(), bytes.size()));
}
std::string digest(const std::string& text) {
    return std::to_string(text.size()) + ":" + hex(fnv1a(text.data(), text.size()));
}

// A value with its type, exactly: floats with enough digits to read back bit for bit.
std::string typed(const Variant& v) {
    char text[64];
    switch (v.type()) {
    case VarType::Empty: return "E";
    case VarType::Integer: return "I" + std::to_string(v.as_integer());
    case VarType::Long: return "L" + std::to_string(v.as_long());
    case VarType::Byte: return "B" + std::to_string(v.as_byte());
    case VarType::Boolean: return v.as_boolean() ? "T" : "F";
    case VarType::Single: std::snprintf(text, sizeof text, "S%.9g", static_cast<double>(v.as_single())); return text;
    case VarType::Double: std::snprintf(text, sizeof text, "D%.17g", v.as_double()); return text;
    case VarType::String: return "\"" + v.as_string() + "\"";
    default: return "?" + std::to_string(static_cast<int>(v.type()));
    }
}

class LiveRoadGoldenTest : public testing::LiveRoadFixture {
protected:
    void message_shown(const std::string& text) override { out << "message " << text << "\n"; }

    // Plays the whole call into a test with recording and lists what came out.
    void list_call(const std::string& file) {
        out << "call " << file << "\n";
        const fs::path call = source_dir() / "live/fixtures" / file;
        auto source = std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), false);
        ASSERT_TRUE(source->ok());
        const auto frames = static_cast<int64_t>(source->frame_count());
        card.set_source(source);
        comp = std::make_unique<VelOnlineCompb>();
        // Connected after the component's own intake, so it sees what the intake made of
        // the segment: the scan's results text and the Vorn labels.
        comp->LineMon1.BufferReady8.connect([this](int32_t& n, std::vector<uint8_t>& data, Variant& side, int32_t& peak) {
            out << "seg n=" << n << " side=" << typed(side) << " peak=" << peak << " data=" << digest(data)
                << " scan=" << digest(comp->ScanBuffer1.panel().Lbl_D.Caption())
                << " status=" << typed(analysis::shared().ScanStatus) << " dmsg=";
            for (int16_t i = 0; i < 4; ++i) out << (i ? "|" : "") << comp->Lbl_DMSG[i].Caption();
            out << " vorn=";
            for (int16_t i = 0; i < 4; ++i) out << (i ? "|" : "") << comp->VornTech1.panel().Label2(i).Caption();
            out << " gated=" << comp->VornTech1.GatedCount() << "\n";
        });
        comp->SegmentDetected8.connect([this](Variant& spt, Variant& spj, Variant& jq, Variant& avg, Variant& sos,
                                              Variant& lj, Variant& side, Variant& msgx, Variant& emo, Variant& cog,
                                              Variant& glb, Variant& lie, std::vector<uint8_t>& data,
                                              int32_t& length, int32_t& end_point) {
            out << "  event";
            for (const Variant* v : {&spt, &spj, &jq, &avg, &sos, &lj, &side, &msgx, &emo, &cog, &glb, &lie})
                out << " " << typed(*v);
            out << " data=" << digest(data) << " length=" << length << " end=" << end_point << "\n";
        });
        comp->OnlineError.connect([this](std::string& msg) { out << "error " << msg << "\n"; });
        initialise(*comp);
        play_recorded_test(frames);
        out << "tested " << comp->BufTestCount() << "\n";
        std::ifstream in(dir / "Temp.wav", std::ios::binary);
        const std::vector<uint8_t> recording{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        out << "recording " << digest(recording) << "\n";
        comp.reset();
    }

    std::ostringstream out;
};

TEST_F(LiveRoadGoldenTest, BothCallsGiveTheCommittedListing) {
    // A segment that is not scanned lists the status the last scan left, whichever test of
    // this process made it: the listing starts from none.
    analysis::shared().reset();
    for (const char* file : {"call.wav", "call_long_turns.wav"}) list_call(file);
    const std::string listing = out.str();
    const std::string text = listing + "digest " + digest(listing) + "\n";

    if (const char* write = std::getenv("QV_WRITE_GOLDEN"); write && std::string(write) == "1") {
        fs::create_directories(golden_path().parent_path());
        std::ofstream(golden_path(), std::ios::binary) << text;
        GTEST_SKIP() << "wrote " << golden_path();
    }
    std::ifstream in(golden_path(), std::ios::binary);
    ASSERT_TRUE(in) << "no listing at " << golden_path();
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text == expected) return;
    // Show the first line that differs.
    std::istringstream a(text), b(expected);
    std::string got, want;
    int line = 1;
    while (std::getline(a, got) && std::getline(b, want) && got == want) ++line;
    ADD_FAILURE() << "the road's outputs differ from the listing at line " << line << "\n  now:  " << got
                  << "\n  was:  " << want;
}

}  // namespace
}  // namespace live
