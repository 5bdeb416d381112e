/*
 * Checks what Reset_Graphs leaves in a MultiGraph for modes 0, 1 and 2, reading back the band
 * count, current sample, titles and selected property cells.
 */
#include "mainwindow/graph_setup.h"

#include <gtest/gtest.h>

#include "mainwindow/tests/main_window_fixture.h"

namespace mainwindow {
namespace {

class GraphSetupTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        localisation::FR_EZLOC();
    }
    double prop(int graph, int column) { return platform::basic::cdbl(graph_.GraphProps(graph, column)); }
    // New for each test, but shared by all the resets within one, so the four-band cases also
    // prove that the earlier six-band layout is replaced.
    display::MultiGraph graph_;
};

TEST_F(GraphSetupTest, OnlyModeZeroGivesTheSixBandRiskLayout) {
    struct Case {
        int16_t mode;
        int16_t bands;
        int32_t first_title;
    };
    for (const Case c : {Case{0, 6, 90}, Case{1, 4, 96}, Case{2, 4, 96}}) {
        SCOPED_TRACE(c.mode);
        Reset_Graphs(graph_, platform::basic::Variant(c.mode));
        Reset_Graphs(graph_, platform::basic::Variant(c.mode));  // twice: the same layout
        EXPECT_EQ(graph_.NoGraphs(), c.bands);
        EXPECT_EQ(graph_.CurSample(), 0);
        const auto& titles = graph_.GraphTitles();
        // Seven slots go one past the largest layout. Mode 1 expects texts 96 to 99 and then
        // blanks; a title list shorter than seven counts as blank there.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(i < c.bands ? text(c.first_title + i) : std::string(), i < int(titles.size()) ? titles[i] : "")
                << i;
    }
    // Columns: minimum 1, maximum 2, baseline 4, thresholds 5 and 6.
    Reset_Graphs(graph_, platform::basic::Variant(int16_t{0}));
    EXPECT_EQ(prop(1, 2), 300);
    EXPECT_EQ(prop(5, 1), 30);
    EXPECT_EQ(prop(6, 2), 20);
    EXPECT_EQ(prop(6, 4), 10);
    EXPECT_EQ(prop(6, 6), 11);
    Reset_Graphs(graph_, platform::basic::Variant(int16_t{1}));
    EXPECT_EQ(prop(2, 2), 9);
    EXPECT_EQ(prop(2, 5), 3);
    EXPECT_EQ(prop(4, 4), 25);
}

}  // namespace
}  // namespace mainwindow
