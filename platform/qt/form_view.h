// View of a form: a top-level window with the form's menus on a menu bar and its drawing
// and controls inside. attach() makes (once) and returns the view of a form; the window
// follows the form's Visible, Caption, place and size, and a close by the user asks the
// form (QueryUnload, Unload) first.
#pragma once

#include <map>

#include "platform/qt/control_view.h"
#include "platform/qt/surface_widget.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

namespace platform::qt {

class FormView : public ControlView {
public:
    static FormView& attach(platform::ui::Form& form);
    // The view of a form, if it has one.
    static FormView* find(const platform::ui::Form& form);
    // Detaches every form's view from its model and deletes the windows, while the toolkit
    // is still there; the models may then go at any time after.
    static void release_all();

    void detach() override;

    QWidget* container_widget() const override { return client_; }
    SurfaceWidget* client() const { return client_; }
    QMenuBar* menu_bar() const { return menu_bar_; }
    // The action of a menu item, for tests and for popups.
    QAction* action_of(const platform::ui::Menu& item) const;

    // The window's frame size in pixels for a form of the given outer size in twips.
    QSize window_size_for_model() const;
    // The border the window draws itself, in pixels: a window with a border and no title bar
    // has no frame from the window manager.
    int own_border_px() const;

protected:
    void changed(const std::string& name) override;
    void apply() override;
    void apply_geometry() override;
    QPointF model_point(const QPointF& p) const override;

private:
    FormView(platform::ui::Form& form, QWidget* window);
    class Window;
    friend class Window;

    void rebuild_menus();
    void add_menu_items(QMenu* into, platform::ui::Menu& menu);
    void watch_menu(platform::ui::Menu& menu);
    void apply_menu(platform::ui::Menu& menu);
    void apply_flags();
    // A window made visible, also one already shown, stands in front of the others as the
    // active one, back from minimised where the user put it there.
    void come_forward();
    // The top left at which the window, frame included, is whole on its screen's free area.
    QPoint whole_on_screen(QPoint frame_top_left) const;
    // Moves a window that stands partly off the screen back onto it.
    void keep_whole_on_screen();
    void user_resized(QSize client_px);
    void user_moved(QPoint pos);
    // A close from the window system, or the program's own.
    bool user_close(bool by_window_system);
    bool user_dialog_key(const QKeyEvent& e);

    platform::ui::Form& form_;
    SurfaceWidget* client_;
    QMenuBar* menu_bar_ = nullptr;
    std::map<const platform::ui::Menu*, QAction*> actions_;
    std::vector<platform::ui::ScopedConnection> menu_connections_;  // remade with the menus
    platform::ui::ScopedConnection menus_added_;
};

}  // namespace platform::qt
