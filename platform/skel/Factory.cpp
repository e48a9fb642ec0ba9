/*
 * Collects skeletons and texture atlases from bundles and builds armatures by name from what has
 * been collected. A bundle arrives either through parse(), which reads it on the spot, or through
 * load(), which can hand it to one process-wide queue of worker threads. For a queued bundle, a
 * worker runs BundleReader::prepare(), then poll() on the clock's thread pumps the queue and
 * deliver() finishes the bundle and announces the outcome. The queue holds loads from all
 * factories in one order, so a poll by one factory may deliver for another.
 */
#include "platform/skel/Factory.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/anim/FrameClock.h"
#include "platform/skel/Armature.h"
#include "platform/skel/BundleReader.h"

namespace pf::skel {

// One bundle decoding in the background. The worker writes `prepared` and then sets `done`; the
// clock's thread reads it only after seeing `done`. `owner` is cleared when its factory goes, so the
// load is dropped unread.
struct Factory::Load {
    std::string bytes;
    double textureScale = 1;
    std::optional<pf::core::Result<std::shared_ptr<PreparedBundle>>> prepared;
    std::atomic<bool> done{false};
    // Read and written on the clock's thread alone, never by a worker, so it needs no atomic.
    Factory* owner = nullptr;
};

namespace {

std::atomic<bool> backgroundDecoding{false};

// The worker threads that decode bundles, and the order in which decoded bundles are handed back.
// Only prepare() runs on a worker; everything else stays on the clock's thread.
class DecodeQueue {
public:
    static DecodeQueue& instance() {
        static DecodeQueue queue;
        return queue;
    }

    ~DecodeQueue() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    void submit(const std::shared_ptr<Factory::Load>& load) {
        order_.push_back(load);
        {
            std::lock_guard lock(mutex_);
            todo_.push_back(load);
            // Threads start one per submit until the limit is reached. A new one blocks on mutex_
            // in work() until this scope ends, so it finds the load already queued.
            if (workers_.size() < workerCount()) workers_.emplace_back([this] { work(); });
        }
        wake_.notify_one();
    }

    // Hands back, in the order they were submitted, every load at the front that is decoded; a load
    // whose factory is gone is passed over.
    template <class Deliver>
    void pump(Deliver deliver) {
        while (!order_.empty()) {
            const std::shared_ptr<Factory::Load> front = order_.front();
            // An unfinished front holds back finished loads behind it, which keeps completions in
            // order. The acquire pairs with the release in work(), making `prepared` visible here.
            if (front->owner != nullptr && !front->done.load(std::memory_order_acquire)) return;
            // Popped before delivery, because a listener may submit or pump again and must not
            // meet this load a second time.
            order_.pop_front();
            if (front->owner != nullptr) deliver(*front);
        }
    }

private:
    static std::size_t workerCount() {
        const unsigned cores = std::thread::hardware_concurrency();
        // One core is left for the clock's thread, within 1 to 2 workers: 8 cores give 7, cut to
        // 2; 2 cores give 1; an unknown count (0) also gives 1.
        return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 2);
    }

    void work() {
        for (;;) {
            std::shared_ptr<Factory::Load> load;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
                if (stopping_) return;
                load = std::move(todo_.front());
                todo_.pop_front();
            }
            // Decoding runs outside the lock, so submit() is not held up by a long bundle.
            const auto* data = reinterpret_cast<const uint8_t*>(load->bytes.data());
            load->prepared.emplace(BundleReader::prepare({data, load->bytes.size()}, load->textureScale));
            // Frees the encoded bytes early, as the load may wait long behind others. This must
            // stay before the store to `done`, after which the worker leaves the load alone.
            load->bytes = std::string();
            load->done.store(true, std::memory_order_release);
        }
    }

    std::deque<std::shared_ptr<Factory::Load>> order_;  // the clock's thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Factory::Load>> todo_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace

Factory::Factory(pf::anim::FrameClock& clock) : clock_(clock) {}

Factory::~Factory() {
    *alive_ = false;
    // The queue shares these loads and may outlive the factory, so each must lose its pointer back
    // here.
    for (const auto& load : loads_) load->owner = nullptr;
}

void Factory::setBackgroundDecoding(bool on) {
    backgroundDecoding.store(on);
}

void Factory::load(std::string bytes) {
    if (!backgroundDecoding.load() || disposed_) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        (void)parse({data, bytes.size()});
        return;
    }
    auto load = std::make_shared<Load>();
    load->bytes = std::move(bytes);
    // The scale is fixed at this point; a later setTextureScale() does not touch loads already
    // queued.
    load->textureScale = textureScale_;
    load->owner = this;
    loads_.push_back(load);
    DecodeQueue::instance().submit(load);
    pending_ += clock_.delayCall([this] { poll(); }, 0);
}

void Factory::poll() {
    // A listener of a completion handed back here may drop this factory.
    const std::shared_ptr<bool> alive = alive_;
    DecodeQueue::instance().pump([](Load& load) { load.owner->deliver(load); });
    // `alive` is tested first because `this` may be gone. Polling repeats while loads remain and
    // ends by itself once they are delivered, even by another factory's poll.
    if (*alive && !loads_.empty()) pending_ += clock_.delayCall([this] { poll(); }, 0);
}

void Factory::deliver(Load& load) {
    // The search always succeeds: a load with an owner is in that owner's loads_, as dispose()
    // clears both together.
    const auto it =
        std::find_if(loads_.begin(), loads_.end(), [&](const auto& l) { return l.get() == &load; });
    const std::shared_ptr<Load> kept = *it;
    loads_.erase(it);
    pf::core::Status status;
    auto& prepared = *load.prepared;
    if (!prepared.ok()) {
        status = pf::core::Status::failure(prepared.error());
    } else if (auto bundle = BundleReader::finish(*prepared.value()); bundle.ok()) {
        for (auto& s : bundle->skeletons) skeletons_.push_back(std::move(s));
        for (auto& a : bundle->atlases) atlases_.push_back(std::move(a));
        parsed_ = true;
    } else {
        status = pf::core::Status::failure(bundle.error());
    }
    // Must stay last, since a listener may destroy this factory. It runs directly because poll()
    // is already a call from the clock.
    onComplete.dispatch(status);
}

std::shared_ptr<Factory> Factory::create() {
    return std::make_shared<Factory>(pf::anim::FrameClock::main());
}

std::shared_ptr<Factory> Factory::create(pf::anim::FrameClock& clock) {
    return std::make_shared<Factory>(clock);
}

void Factory::setTextureScale(double scale) {
    // Any other value, such as 0, 8.5 or NaN, is ignored and the previous scale stays.
    if (scale > 0 && scale <= BundleReader::kMaxTextureScale && std::isfinite(scale)) textureScale_ = scale;
}

pf::core::Status Factory::parse(std::span<const uint8_t> bytes) {
    pf::core::Status status;
    if (disposed_) {
        status = pf::core::Status::failure("the factory is disposed");
    } else {
        auto bundle = BundleReader::read(bytes, textureScale_);
        // The lists change only on success, so a refused bundle leaves earlier data intact.
        if (bundle.ok()) {
            for (auto& s : bundle->skeletons) skeletons_.push_back(std::move(s));
            for (auto& a : bundle->atlases) atlases_.push_back(std::move(a));
            parsed_ = true;
        } else {
            status = pf::core::Status::failure(bundle.error());
        }
    }
    // Held in pending_ so that dispose() can cancel it before it uses `this`.
    pending_ += clock_.delayCall([this, status] { onComplete.dispatch(status); }, 0);
    return status;
}

std::shared_ptr<SkeletonData> Factory::getSkeletonData(std::string_view name) const {
    for (const auto& s : skeletons_) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

std::vector<std::string> Factory::armatureNames() const {
    std::vector<std::string> names;
    for (const auto& s : skeletons_) {
        // A name found in two skeletons is listed twice, though getArmatureData() returns only the
        // first.
        for (const auto& a : s->armatures()) names.push_back(a->name());
    }
    return names;
}

std::shared_ptr<ArmatureData> Factory::getArmatureData(std::string_view name) const {
    for (const auto& s : skeletons_) {
        if (auto a = s->getArmatureData(name)) return a;
    }
    return nullptr;
}

std::shared_ptr<TextureAtlas> Factory::getTextureAtlas(std::string_view name) const {
    for (const auto& a : atlases_) {
        if (a->name() == name) return a;
    }
    return nullptr;
}

std::shared_ptr<Armature> Factory::buildArmature(std::string_view name) const {
    if (disposed_) return nullptr;
    return Armature::build(getArmatureData(name));
}

void Factory::dispose() {
    if (disposed_) return;
    disposed_ = true;
    pending_.disconnectAll();
    // Dropping loads_ alone would not stop delivery, because the queue keeps its own references; a
    // null owner makes pump() skip them.
    for (const auto& load : loads_) load->owner = nullptr;
    loads_.clear();
    for (auto& a : atlases_) a->dispose();
    atlases_.clear();
    skeletons_.clear();
    onComplete.removeAll();
}

}  // namespace pf::skel
