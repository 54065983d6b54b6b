#pragma once
// The running application: its windows (back to front), the key window, the delegate, the app's
// supported orientations and the URLs it was asked to open (recorded, never opened).
// Application-state notifications are posted by the driver. Main thread only.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Export.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Device.h"

namespace plat::ui {

class Window;
class Application;

class PLAT_EXPORT ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The app's main window, or null.
    virtual Ref<Window> window() { return nullptr; }
    // Nothing = not implemented: callers fall back to the application's own answer.
    virtual std::optional<unsigned> supportedInterfaceOrientationsFor(Application&, Window*) { return std::nullopt; }
};

inline const std::string kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline const std::string kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";

class PLAT_EXPORT Application {
public:
    static Application& shared();

    // Held weakly.
    void setDelegate(Weak<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    Ref<ApplicationDelegate> delegate() const { return delegate_.lock(); }

    // Back to front: by level, then in order of creation.
    std::vector<Ref<Window>> windows() const;
    // The key window, or null.
    Window* keyWindow() const;
    // The app's supported orientations (the Info list; settable, default all but upside down).
    unsigned supportedInterfaceOrientations(Window* window) const;
    // The orientations in force for the first window: the delegate's answer when it gives one, else
    // the app's own.
    unsigned orientationsForFirstWindow();
    void setSupportedInterfaceOrientations(unsigned mask) { supportedOrientations_ = mask; }

    // URLs: `canOpenURL` answers from a settable set of schemes ("app-settings" and "https" by
    // default); `open` records the URL text.
    bool canOpenURL(const std::string& url) const;
    void open(const std::string& url);
    bool canOpenURL(const Url& url) const { return canOpenURL(url.absoluteString()); }
    void open(const Url& url) { open(url.absoluteString()); }
    const std::vector<std::string>& openedUrls() const { return opened_; }
    static const std::string openSettingsURLString;

    // Internal (Window): registration and key status.
    void addWindow(Ref<Window> window);
    void makeKey(Window* window);
    // Forgets a window that is no longer shown (it stops being the key window; a display showing
    // it is told first); its view tree goes with the last reference.
    void removeWindow(const Window* window);

private:
    Weak<ApplicationDelegate> delegate_;
    std::vector<Ref<Window>> windows_;
    Window* key_ = nullptr;
    unsigned supportedOrientations_ = kOrientationAllButUpsideDown;
    std::vector<std::string> opened_;
};

}  // namespace plat::ui
