#pragma once
// A system alert: title, message and actions. Presented like any controller (over full screen,
// so the presenter gets no disappear callbacks). The driver's `tapAlertAction(title)` dismisses the
// alert (chain updated at once) and then runs the action's handler synchronously. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/ui/ViewController.h"

namespace plat::ui {

enum class AlertActionStyle { default_ = 0, cancel = 1, destructive = 2 };
enum class AlertStyle { actionSheet = 0, alert = 1 };

class PLAT_EXPORT AlertAction : public Object {
public:
    using Handler = std::function<void(AlertAction&)>;
    AlertAction(std::string title, AlertActionStyle style, Handler handler);
    static Ref<AlertAction> make(std::string title, AlertActionStyle style, Handler handler = {});
    std::string className() const override { return "AlertAction"; }

    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Runs the handler (if any).
    void perform();

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

class PLAT_EXPORT AlertController : public ViewController {
public:
    AlertController(std::optional<std::string> title, std::optional<std::string> message,
                    AlertStyle style = AlertStyle::alert);
    static Ref<AlertController> make(std::optional<std::string> title, std::optional<std::string> message,
                                     AlertStyle style = AlertStyle::alert);
    std::string className() const override { return "AlertController"; }

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    AlertStyle preferredStyle() const { return style_; }
    void addAction(Ref<AlertAction> action);
    const std::vector<Ref<AlertAction>>& actions() const { return actions_; }
    // The first action with that title, or null.
    Ref<AlertAction> action(const std::string& title) const;

private:
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    AlertStyle style_;
    std::vector<Ref<AlertAction>> actions_;
};

}  // namespace plat::ui
