/*
 * Makes images whose pixels a function computes on demand, or ahead of time on worker threads.
 * PaintLater ties a Bitmap to a Painting, lists the Painting for release on low memory and queues
 * the image if a PaintAhead is alive. A worker and a caller may want the same pixels at once: the
 * Painting's mutex lets one paint while the other waits and shares the result. Forget drops the
 * results but keeps the function, so the next request paints again.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/core/RebuildableCaches.h"
#include "engine/render/Font.h"

namespace engine::render {

// The caller holds _mutex, also while _paint runs, so a paint function must not ask for its own
// image's pixels: it would wait for itself.
void Painting::paintLocked(const Bitmap& image) {
    if (_pixels) return;
    Bitmap canvas;
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.channels = image.channels;
    canvas.name = image.name;
    canvas.rgba.assign(image.ByteSize(), 0);
    _paint(canvas);
    // Puts the size right if the function resized the buffer, as MipChain reads it by the image's
    // dimensions: 4 x 2 RGBA is 32 bytes.
    canvas.rgba.resize(image.ByteSize());
    _pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(canvas.rgba));
}

Pixels Painting::Get(const Bitmap& image) {
    std::lock_guard lock(_mutex);
    paintLocked(image);
    return _pixels;
}

void Painting::PaintWithLevels(const Bitmap& image) {
    std::lock_guard lock(_mutex);
    paintLocked(image);
    // Tested apart from the pixels, since an earlier Get paints without making levels.
    if (!_levels) {
        _levels = std::make_shared<const std::vector<MipLevel>>(
            MipChain(_pixels->data(), image.width, image.height, image.channels));
    }
}

MipLevels Painting::Levels() const {
    std::lock_guard lock(_mutex);
    return _levels;
}

bool Painting::Painted() const {
    std::lock_guard lock(_mutex);
    return _pixels != nullptr;
}

void Painting::Forget() {
    std::lock_guard lock(_mutex);
    _pixels.reset();
    _levels.reset();
}

std::size_t Painting::Bytes() const {
    std::lock_guard lock(_mutex);
    std::size_t total = _pixels ? _pixels->size() : 0;
    if (_levels)
        for (const MipLevel& m : *_levels) total += m.pixels.size();
    return total;
}

namespace {
// Every painting alive, so low memory can let the pixels go of those painted ahead and not yet
// uploaded (uploaded ones have let theirs go): they are painted again when asked for.
struct Paintings {
    std::mutex mutex;
    std::vector<std::weak_ptr<Painting>> all;
    // The list length at which add next drops expired entries. It becomes twice the survivors, so
    // the cost is spread out: 100 left means the next sweep at 200.
    std::size_t sweepAt = 64;
    core::RebuildableCaches::Registration lowMemory;

    template <class F>
    void forEach(F f) {
        // Held while f takes each painting's own mutex, so the order is list first, painting
        // second. A paint function, which runs under its painting's mutex, must therefore not call
        // PaintLater.
        std::lock_guard lock(mutex);
        for (const auto& w : all)
            if (auto p = w.lock()) f(*p);
    }
    void add(const std::shared_ptr<Painting>& p) {
        std::lock_guard lock(mutex);
        if (all.size() >= sweepAt) {
            std::erase_if(all, [](const auto& w) { return w.expired(); });
            sweepAt = std::max<std::size_t>(64, all.size() * 2);
        }
        all.push_back(p);
    }
};
Paintings& paintings() {
    // Never destroyed: images may outlive static destruction's order.
    static Paintings* p = [] {
        auto* made = new Paintings();
        made->lowMemory =
            core::RebuildableCaches::Add({"painted pictures",
                                          [made] {
                                              std::size_t n = 0;
                                              made->forEach([&](Painting& q) { n += q.Bytes(); });
                                              return n;
                                          },
                                          [made] { made->forEach([](Painting& q) { q.Forget(); }); }});
        return made;
    }();
    return *p;
}
}  // namespace

Pixels Bitmap::GetPixels() const {
    if (painting) return painting->Get(*this);
    // Not owned: the image outlives what its caller does with its pixels.
    return Pixels(std::shared_ptr<void>(), &rgba);
}

struct PaintAhead::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::weak_ptr<const Bitmap>> queue;
    bool stopping = false;
    std::vector<std::thread> workers;
};

namespace {

std::mutex g_aheadMutex;
std::weak_ptr<PaintAhead::State> g_ahead;

void work(PaintAhead::State& s) {
    for (;;) {
        std::weak_ptr<const Bitmap> next;
        {
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
            // Checked before the queue is used, so stopping wins over images still waiting.
            if (s.stopping) return;
            next = std::move(s.queue.front());
            s.queue.pop_front();
        }
        // An image dropped before its turn is not painted.
        if (auto image = next.lock()) image->painting->PaintWithLevels(*image);
    }
}

}  // namespace

BitmapPtr PaintLater(int width, int height, int channels, std::string name,
                     std::function<void(Bitmap&)> paint) {
    auto image = std::make_shared<Bitmap>();
    image->width = width;
    image->height = height;
    image->channels = channels;
    image->name = std::move(name);
    image->painting = std::make_shared<Painting>(std::move(paint));
    paintings().add(image->painting);
    std::shared_ptr<PaintAhead::State> ahead;
    {
        std::lock_guard lock(g_aheadMutex);
        // The strong reference keeps the state alive if the PaintAhead ends meanwhile; an image
        // queued after that is painted when asked for.
        ahead = g_ahead.lock();
    }
    if (ahead) {
        std::lock_guard lock(ahead->mutex);
        ahead->queue.push_back(image);
        ahead->wake.notify_one();
    }
    return image;
}

PaintAhead::PaintAhead(int threads) : _state(std::make_shared<State>()) {
    // Text painters read the shared font's atlas: made here, before any thread can ask for it.
    if (const Font* font = Font::Shared()) font->Atlas();
    // A raw pointer, because a thread holding a shared one would keep alive the state that owns
    // it. The destructor joins the threads before letting the state go.
    for (int i = 0; i < threads; ++i) _state->workers.emplace_back([s = _state.get()] { work(*s); });
    std::lock_guard lock(g_aheadMutex);
    g_ahead = _state;
}

PaintAhead::~PaintAhead() {
    {
        std::lock_guard lock(g_aheadMutex);
        // A PaintAhead made later may have taken the slot; it must stay.
        if (g_ahead.lock() == _state) g_ahead.reset();
    }
    {
        std::lock_guard lock(_state->mutex);
        // Set under the mutex so that a worker about to sleep cannot miss the wake-up.
        _state->stopping = true;
        _state->queue.clear();
    }
    _state->wake.notify_all();
    for (auto& t : _state->workers) t.join();
}

}  // namespace engine::render
