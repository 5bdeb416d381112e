// The default English table: built into the program's folder and into the program, and
// holding a text for every number the program looks up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <cctype>
#include <set>
#include <vector>

#include <unistd.h>

#include "localisation/builtin_table.h"
#include "localisation/ezloc_ctl.h"
#include "localisation/loc_file.h"
#include "localisation/loc_text_source.h"
#include "platform/basic/error.h"

namespace localisation {
namespace {

namespace fs = std::filesystem;

fs::path source_dir() {
    const char* env = std::getenv("QV_SOURCE_DIR");
    return env ? fs::path(env) : fs::path(QV_TEST_SOURCE_DIR);
}
fs::path bin_dir() {
    const char* env = std::getenv("QV_BIN_DIR");
    return env ? fs::path(env) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<int32_t> range(int32_t a, int32_t b) {
    std::set<int32_t> s;
    for (int32_t n = a; n <= b; ++n) s.insert(n);
    return s;
}
std::set<int32_t> operator+(std::set<int32_t> a, const std::set<int32_t>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Every text number the windows, the test run and the reports look up.
const std::set<int32_t> kUsedTexts =
    std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 20, 21, 23, 25, 26, 28, 29} +  // issue lists, notes, database
    range(30, 68) + range(70, 73) + range(76, 78) +                                 // tips, start/stop, verdicts, reports, printing
    range(85, 99) + std::set<int32_t>{101, 103, 104} + range(106, 128) +            // menus, graphs, test run, LOVE
    range(130, 146) + range(148, 159) + range(161, 162) + range(164, 219) +         // decisions, test end, ranking, interpretation
    range(221, 231) + range(242, 305) + range(307, 314) + std::set<int32_t>{316} +  // main window, menus, front panel
    range(317, 322) + std::set<int32_t>{324};                                       // player, start button

// Texts applied with their font (captions, text boxes, rich-text boxes, grids).
const std::set<int32_t> kTextsWithFont = std::set<int32_t>{1, 19, 33, 35, 117, 131, 132, 134, 219, 301, 318, 319} +
                                         range(221, 231) + range(242, 245) + range(248, 277) + range(302, 303);

// Empty on purpose: the issue box copies its text into the issue list.
const std::set<int32_t> kEmptyOnPurpose = {257};

class DefaultTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ez2_mod().reset();
        tables_ = std::make_unique<Ez2Mod>();
        parse_loc_source(read_text(source_dir() / "localisation/tvp_local_en.txt"), *tables_);
    }
    void TearDown() override { ez2_mod().reset(); }
    std::unique_ptr<Ez2Mod> tables_;
};

TEST_F(DefaultTableTest, TheBuiltFileInTheProgramsFolderHoldsTheSourceTable) {
    const fs::path built = bin_dir() / "TVP_LOCAL.loc";
    ASSERT_TRUE(fs::exists(built)) << built;
    auto loaded = std::make_unique<Ez2Mod>();
    ASSERT_EQ(load_loc_file(built, *loaded), "");
    EXPECT_EQ(loaded->LocHeader, tables_->LocHeader);
    EXPECT_EQ(loaded->LocTable, tables_->LocTable);

    // The table built into the program is the same one, and replaces whatever was held.
    auto builtin = std::make_unique<Ez2Mod>();
    builtin->RtfTable[3].RtfText = "left from a cut file";
    load_builtin_tables(*builtin);
    EXPECT_EQ(builtin->LocHeader, loaded->LocHeader);
    EXPECT_EQ(builtin->LocTable, loaded->LocTable);
    EXPECT_EQ(builtin->RtfTable, loaded->RtfTable);
}

TEST_F(DefaultTableTest, EveryUsedNumberHasItsTextAndFont) {
    for (int32_t n : kUsedTexts) {
        const LocRecord& r = tables_->LocTable[n];
        if (!kEmptyOnPurpose.contains(n)) {
            EXPECT_FALSE(r.ShownText.empty()) << "text " << n;
        }
        if (kTextsWithFont.contains(n)) {
            EXPECT_FALSE(r.FontName.empty()) << "font of text " << n;
            EXPECT_GT(EZloc_CTL::font_size_of(r.FontSizeText), 5.0f) << "size of text " << n;
        }
    }
    // The start/stop button tells a running test by its caption.
    EXPECT_NE(tables_->LocTable[33].ShownText, tables_->LocTable[35].ShownText);
    // The issue list is saved under the name box's text.
    EXPECT_TRUE(tables_->LocTable[256].ShownText.ends_with(".ISL"));
}

TEST_F(DefaultTableTest, TextsFitWhereTheyAreShown) {
    struct Place {
        const char* where;
        std::set<int32_t> texts;
        size_t max_chars;
    };
    const Place places[] = {
        {"front panel buttons", std::set<int32_t>{305, 307, 308, 309, 310, 311, 312, 316}, 9},
        {"front panel rings and start button", std::set<int32_t>{313, 314, 33, 35, 324}, 14},
        {"decision caption", range(130, 146) + std::set<int32_t>{164, 221, 110, 111, 36, 103}, 22},
        {"love verdict after its prefix", std::set<int32_t>{60, 126, 127, 63}, 22 - 6},
        {"calibration verdict on the status line", range(37, 45), 60 - 26},
        {"status line", std::set<int32_t>{3, 9, 20, 21, 26, 28, 29, 34, 70, 78, 88, 89, 106, 108, 112, 113, 123, 124, 125}, 60},
    };
    for (const Place& p : places) {
        for (int32_t n : p.texts) {
            EXPECT_LE(tables_->LocTable[n].ShownText.size(), p.max_chars) << p.where << ": text " << n;
        }
    }
    EXPECT_LE(tables_->LocTable[128].ShownText.size(), 6u);
}

// The access key of a menu caption (the letter after a single "&"), lower case; 0 for none.
char access_key(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

// Menu captions, grouped as the menus show them: within one menu every item needs its own
// access key, or the key reaches only the first of them.
TEST_F(DefaultTableTest, MenuAccessKeysAreUniqueWithinEachMenu) {
    const std::vector<std::vector<int32_t>> menus = {
        {278, 287, 291, 297},       // the menu bar
        {279, 282, 283, 286},       // Test Options
        {280, 281, 282},            // Set Source
        {284, 285},                 // Set Test Mode
        {288, 289, 290},            // Test Files
        {292, 293, 294, 295, 296},  // Advanced Settings
        {298, 299, 300},            // About
    };
    for (const auto& menu : menus) {
        std::set<char> keys;
        for (int32_t n : menu) {
            const char key = access_key(tables_->LocTable[n].ShownText);
            EXPECT_NE(key, 0) << "text " << n << " has no access key";
            EXPECT_TRUE(keys.insert(key).second) << "text " << n << " repeats the access key '" << key << "'";
        }
    }
}

// The report's risk line keeps its opening text 205 when no rule holds, which also happens
// with high-risk answers present (one with 2% inaccuracy, or several without any); it and the
// texts of the rules that need high-risk answers must not deny them.
TEST_F(DefaultTableTest, RiskLineTextsNeverDenyHighRiskAnswersTheyMayStandFor) {
    for (int32_t n : std::set<int32_t>{205, 206} + range(210, 217)) {
        EXPECT_EQ(tables_->LocTable[n].ShownText.find("No high-risk"), std::string::npos) << "text " << n;
    }
}

// The numbers of the look-ups written with a literal number: "SFind(33)", "Find(301, ...".
std::set<int32_t> numbers_looked_up(const std::string& code) {
    std::set<int32_t> found;
    for (size_t at = code.find("Find"); at != std::string::npos; at = code.find("Find", at + 4)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_') &&
            code[at - 1] != 'S') {
            continue;
        }
        size_t i = at + 4;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
        if (i == code.size() || code[i] != '(') continue;
        ++i;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
        const size_t digits = i;
        while (i < code.size() && std::isdigit(static_cast<unsigned char>(code[i]))) ++i;
        if (i == digits || i - digits > 4) continue;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
        if (i < code.size() && (code[i] == ',' || code[i] == ')')) found.insert(std::stoi(code.substr(digits, i - digits)));
    }
    return found;
}

TEST(LookUpScanTest, FindsTheLiteralNumbersOfLookUps) {
    EXPECT_EQ(numbers_looked_up("x = EZloc1.SFind(33); Find( 301 , a); SFind(n); MyFind(5); SFind(12345);"),
              (std::set<int32_t>{33, 301}));
}

// Any look-up with a literal number anywhere in the program's code must find a text.
TEST_F(DefaultTableTest, EveryNumberLookedUpInTheCodeHasAText) {
    std::set<int32_t> in_code;
    for (auto it = fs::recursive_directory_iterator(source_dir()); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with("build") || name.starts_with(".") || name == "tests")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        in_code.merge(numbers_looked_up(read_text(it->path())));
    }
    for (int32_t n : in_code) {
        if (n > 1000 || kEmptyOnPurpose.contains(n)) continue;
        EXPECT_FALSE(tables_->LocTable[n].ShownText.empty()) << "text " << n << " is looked up but has no text";
    }
}

TEST(LocSourceTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    const char* cases[] = {
        "1\tArial\t8\tB\tCaption\tok\n1\t-\t-\t-\t-\ttwice\n",
        "# comment\n\n1001\t-\t-\t-\t-\tout of range\n",
        "1\t-\t-\tX\t-\tbad style\n",
        "1\t-\t-\t-\tValue\tbad property\n",
        "1\t-\t-\t-\tmissing fields\n",
        "1\t-\t-\t-\t-\tbad escape \\q\n",
        "header 11\tout of range\n",
    };
    for (const char* src : cases) {
        auto t = std::make_unique<Ez2Mod>();
        try {
            parse_loc_source(src, *t);
            ADD_FAILURE() << src;
        } catch (const platform::basic::Error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("line ")) << e.what();
        }
    }
    auto t = std::make_unique<Ez2Mod>();
    parse_loc_source("header 2\tH\r\n7\tArial\t825\tBI\tToolTipText\tA\\tB \\\\ \r\n", *t);
    EXPECT_EQ(t->LocHeader[2], "H");
    EXPECT_EQ(t->LocTable[7], (LocRecord{"A\tB \\ ", "A\tB \\ ", "Arial", "825", -1, -1, "", "ToolTipText"}));
}

// The source is UTF-8 and its texts go into the file in the ANSI code page: a
// line that is neither valid UTF-8 nor carried by the code page is refused, by
// the tool too, with its number.
TEST(LocSourceTest, TextsMustBeUtf8TheCodePageCarries) {
    struct Case {
        const char* name;
        const char* source;
    } cases[] = {
        {"Windows-1252 bytes", "# one\n1\t-\t-\t-\t-\tCaf\xE9\n"},
        {"beyond the code page", "# one\n1\t-\t-\t-\t-\t\xC5\x91 \xE2\x86\x92\n"},
        {"overlong form", "# one\n1\t-\t-\t-\t-\t\xC0\xAF\n"},
        {"in a header", "# one\nheader 1\t\xE9\n"},
    };
    const fs::path dir = fs::temp_directory_path() / ("qv_loc_src_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& c : cases) {
        auto t = std::make_unique<Ez2Mod>();
        try {
            parse_loc_source(c.source, *t);
            ADD_FAILURE() << c.name;
        } catch (const platform::basic::Error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("line 2: ")) << c.name << ": " << e.what();
        }
        std::ofstream(dir / "bad.txt", std::ios::binary) << c.source;
        const std::string run = (bin_dir() / "make_tvp_local").string() + " " + (dir / "bad.txt").string() + " " +
                                (dir / "bad.loc").string() + " 2>" + (dir / "err.txt").string();
        EXPECT_NE(std::system(run.c_str()), 0) << c.name;
        EXPECT_NE(read_text(dir / "err.txt").find(":line 2: "), std::string::npos) << c.name;
        EXPECT_FALSE(fs::exists(dir / "bad.loc")) << c.name;
    }
    // "é" in UTF-8 is written as the code page's 0xE9.
    auto t = std::make_unique<Ez2Mod>();
    parse_loc_source("1\t-\t-\t-\t-\tCaf\xC3\xA9\n", *t);
    EXPECT_EQ(t->LocTable[1].ShownText, "Caf\xC3\xA9");
    ASSERT_EQ(save_loc_file((dir / "ok.loc").string(), *t), "");
    EXPECT_NE(read_text(dir / "ok.loc").find("Caf\xE9"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace localisation
