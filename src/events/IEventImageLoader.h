#pragma once

#include <memory>
#include <string>

namespace pf::ui {
class ImageLoader;
}

namespace velloran {

class PlayerEvent;

// What the dialogs need of the promotion handler: a picture of an event's art folder, fetched from
// the content server. The handler installs itself with install(); until then dialogs get the
// ContentEventImageLoader.
class IEventImageLoader {
public:
    virtual ~IEventImageLoader() = default;

    // A kit image loader of the file below the event's art folder. It reports its own completion; a
    // failed load is reported (onIoError / onSecurityError) and is not fatal.
    virtual std::shared_ptr<pf::ui::ImageLoader> loadEventImage(const std::string& file,
                                                                const PlayerEvent& event) = 0;

    static IEventImageLoader& instance();
    // Null puts the default back.
    static void install(std::shared_ptr<IEventImageLoader> loader);

private:
    inline static std::shared_ptr<IEventImageLoader> installed_;
};

// The pictures of event_resources/<graphics>/<file> below the content server's base URL, with
// "?invalidation=" and the current time in ms so that every request is new. The folder and file
// names pass LoadUtil's confinement check. A failed load is written to the debug log and reported
// to the error funnel as 7002, not fatal, with the loader's source as URL.
class ContentEventImageLoader : public IEventImageLoader {
public:
    static constexpr int ERROR_ID = 7002;

    std::shared_ptr<pf::ui::ImageLoader> loadEventImage(const std::string& file,
                                                        const PlayerEvent& event) override;
};

}  // namespace velloran
