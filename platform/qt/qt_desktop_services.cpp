/*
 * Constructing the object fills the view factory and then publishes its own print and tray members
 * as the program's services. Destruction withdraws the two services only; the view registrations
 * stay.
 */
#include "platform/qt/qt_desktop_services.h"

#include "platform/qt/file_list_box_view.h"
#include "platform/qt/flex_grid_view.h"
#include "platform/qt/movie_view.h"
#include "platform/qt/progress_bar_view.h"
#include "platform/qt/rich_text_box_view.h"
#include "platform/qt/slider_view.h"
#include "platform/qt/tab_strip_view.h"
#include "platform/qt/toolbar_view.h"
#include "platform/qt/tree_view_view.h"
#include "platform/qt/view_factory.h"
#include "platform/qt/web_browser_view.h"

namespace platform::qt {

namespace ui = platform::ui;

// Each name is the key a view is registered under, paired with the view class and the model class
// it shows. A new rich control needs its line here.
void register_rich_views() {
    register_view("FlexGrid", view_maker<FlexGridView, ui::FlexGrid>());
    register_view("TreeView", view_maker<TreeViewView, ui::TreeView>());
    register_view("RichTextBox", view_maker<RichTextBoxView, ui::RichTextBox>());
    register_view("Toolbar", view_maker<ToolbarView, ui::Toolbar>());
    register_view("Slider", view_maker<SliderView, ui::Slider>());
    register_view("TabStrip", view_maker<TabStripView, ui::TabStrip>());
    register_view("ProgressBar", view_maker<ProgressBarView, ui::ProgressBar>());
    register_view("FileListBox", view_maker<FileListBoxView, ui::FileListBox>());
    register_view("Movie", view_maker<MovieView, ui::Movie>());
    register_view("WebBrowser", view_maker<WebBrowserView, ui::WebBrowser>());
}

QtDesktopServices::QtDesktopServices() {
    register_rich_views();
    ui::set_print_service(&print_);
    ui::set_tray_service(&tray_);
}

QtDesktopServices::~QtDesktopServices() {
    // The members die right after this body, so a pointer left behind would dangle. The comparison
    // spares a service that somebody else has installed since.
    if (ui::print_service() == &print_) ui::set_print_service(nullptr);
    if (ui::tray_service() == &tray_) ui::set_tray_service(nullptr);
}

}  // namespace platform::qt
