#include "localisation/ezloc_ctl.h"

#include "localisation/loc_file.h"
#include "platform/basic/boolean.h"
#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"

namespace localisation {

namespace {
constexpr const char* kCrLf = "\r\n";

bool in_range(int32_t n, int32_t count) { return n >= 0 && n < count; }
}  // namespace

float EZloc_CTL::font_size_of(const std::string& size_text) {
    if (size_text.empty()) return 8.0f;
    double size = platform::basic::val(size_text);
    if (size > 100) size /= 100;
    return static_cast<float>(size);
}

std::string EZloc_CTL::GETrtf(int32_t RTFid) {
    if (!in_range(RTFid, kRtfCount)) return {};
    const RtfRecord& doc = ez2_mod().RtfTable[RTFid];
    Label2 = "RTF loaded: " + doc.RtfName;
    return doc.RtfText;
}

std::string EZloc_CTL::Find(int32_t LOCID, std::string& Fname, bool& Fbold, bool& Fitalic, float& Fsize,
                            std::string& LText) {
    platform::basic::ResumeNext rn;
    if (in_range(LOCID, kLocTextCount)) {
        const LocRecord& rec = ez2_mod().LocTable[LOCID];
        rn.step([&] {
            Fbold = platform::basic::is_true(rec.FontBold);
            Fitalic = platform::basic::is_true(rec.FontItalic);
            Fname = rec.FontName;
        });
        // A size text too large for a number leaves the caller's size as it was.
        rn.step([&] { Fsize = font_size_of(rec.FontSizeText); });
        rn.step([&] { LText = rec.ShownText; });
    }
    rn.step([&] {
        Label2 = "Text No.:" + std::to_string(LOCID) + kCrLf + "> Font Name:" + Fname + kCrLf + "'" + LText + "'";
    });
    return LText;
}

std::string EZloc_CTL::SFind(int32_t LOCID) {
    if (!in_range(LOCID, kLocTextCount)) platform::basic::raise(platform::basic::err::SubscriptOutOfRange);
    std::string text = ez2_mod().LocTable[LOCID].ShownText;
    Label2 = "Text No.:" + std::to_string(LOCID) + kCrLf + "(Short)";
    return text;
}

std::string EZloc_CTL::LoadLocalFile(const std::string& FileName) {
    std::string failure = load_loc_file(FileName, ez2_mod());
    Text1 = FileName;
    return failure;
}

std::string EZloc_CTL::SaveLocalFile(std::string& FileName) {
    if (FileName.empty()) FileName = Text1;
    if (FileName.empty()) return "No file name given for the text table";
    return save_loc_file(FileName, ez2_mod());
}

}  // namespace localisation
