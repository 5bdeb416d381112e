// Base of every control model: name, index in a control array, Tag, Enabled, the
// controls it contains, and the notices its view follows. A model knows nothing of its view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/event.h"
#include "platform/ui/property.h"

namespace platform::ui {

constexpr int16_t kNoIndex = -1;

namespace err {
constexpr int32_t ControlArrayElementMissing = 340;
constexpr int32_t ObjectAlreadyLoaded = 360;
constexpr int32_t ObjectNotAnArray = 343;
constexpr int32_t CancelPressed = 32755;  // common dialog with CancelError set
}  // namespace err

class Control : public PropertyOwner {
public:
    explicit Control(std::string name, int16_t index = kNoIndex);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The kind of control: "Form", "Label", "CommandButton", ...; views are chosen by it.
    virtual const char* kind() const = 0;

    const std::string& Name() const { return name_; }
    // Index in its control array; raises 343 for a control that is not in an array.
    int16_t Index() const;
    bool in_array() const { return index_ != kNoIndex; }

    Prop<std::string> Tag;
    Prop<bool> Enabled;

    Control* Container() const { return parent_; }
    const std::vector<Control*>& children() const { return child_order_; }
    // The direct child of that name (and index); nullptr if none.
    Control* child(const std::string& name, int16_t index = kNoIndex) const;
    // Finds a child by name (and index), searching contained controls too; nullptr if none.
    Control* find(const std::string& name, int16_t index = kNoIndex) const;

    template <class T, class... A>
    T& add(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *child;
        adopt(std::move(child));
        return ref;
    }
    // Destroys a contained control (Unload of an array element).
    void remove(Control& child);
    // Places a control that something else owns among this one's children, as a window
    // holds a component's panel. It leaves when either of the two is destroyed first.
    void host(Control& child);

    // Brings the control to the front among its siblings (0) or sends it to the back (1).
    void ZOrder(int16_t position = 0);

    // Notices for the view: a property changed (its name), "ZOrder", "Children".
    Event<const char*> Changed;
    Event<Control&> ChildAdded;
    Event<Control&> ChildRemoved;
    Event<> Destroying;

    void property_changed(const char* name) override { Changed(name); }

protected:
    void adopt(std::unique_ptr<Control> child);

private:
    std::string name_;
    int16_t index_;
    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> hosted_;
    std::vector<Control*> child_order_;  // back to front
};

}  // namespace platform::ui
