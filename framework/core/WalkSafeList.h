#pragma once
// A list that may change while it is being walked. A walk sees exactly the entries the list held
// when the walk began, each once: a change made meanwhile is made to a fresh copy, and the walked
// entries (and what they own) stay alive until the last walk over them ends. Copies are recycled,
// so once the list has warmed up neither walks nor changes during walks allocate.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Zelkit::Core {

template <class T>
class WalkSafeList {
public:
    WalkSafeList() : _current(std::make_unique<Buffer>()) {}
    WalkSafeList(const WalkSafeList&) = delete;
    WalkSafeList& operator=(const WalkSafeList&) = delete;

    // The current entries, for lookups that call out to nothing.
    const std::vector<T>& Items() const { return _current->items; }
    std::size_t Size() const { return _current->items.size(); }

    // The entries to change now; while they are being walked, a copy that replaces them.
    std::vector<T>& Edit() {
        if (_current->walkers > 0) {
            std::unique_ptr<Buffer> fresh;
            if (_spares.empty()) {
                fresh = std::make_unique<Buffer>();
            } else {
                fresh = std::move(_spares.back());
                _spares.pop_back();
            }
            fresh->items = _current->items;
            _retired.push_back(std::move(_current));
            _current = std::move(fresh);
        }
        return _current->items;
    }

    // The walked entries never change during the walk, so their storage is read once.
    template <class TVisit>
    void ForEach(TVisit&& aVisit) {
        Walk walk(*this);
        const T* items = walk.Items().data();
        const std::size_t count = walk.Items().size();
        for (std::size_t i = 0; i < count; ++i) aVisit(items[i]);
    }

    template <class TVisit>
    void ForEachBackward(TVisit&& aVisit) {
        Walk walk(*this);
        const T* first = walk.Items().data();
        for (const T* item = first + walk.Items().size(); item != first;) aVisit(*--item);
    }

private:
    struct Buffer {
        std::vector<T> items;
        int walkers = 0;
    };

    class Walk {
    public:
        explicit Walk(WalkSafeList& aList) : _list(aList), _buffer(aList._current.get()) { ++_buffer->walkers; }
        ~Walk() {
            if (--_buffer->walkers == 0 && _buffer != _list._current.get()) _list.Recycle(_buffer);
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        const std::vector<T>& Items() const { return _buffer->items; }

    private:
        WalkSafeList& _list;
        Buffer* _buffer;
    };

    // A replaced copy whose last walk ended: empty it and keep it for the next change during a walk.
    // Out of line, so that a walk's end is a counter and a test.
    [[gnu::noinline]] void Recycle(Buffer* aBuffer) {
        for (std::size_t i = 0; i < _retired.size(); ++i) {
            if (_retired[i].get() != aBuffer) continue;
            std::unique_ptr<Buffer> buffer = std::move(_retired[i]);
            _retired.erase(_retired.begin() + static_cast<std::ptrdiff_t>(i));
            buffer->items.clear();  // may run destructors that change this list again
            _spares.push_back(std::move(buffer));
            return;
        }
    }

    std::unique_ptr<Buffer> _current;
    std::vector<std::unique_ptr<Buffer>> _retired;  // replaced while walked; their walks still run
    std::vector<std::unique_ptr<Buffer>> _spares;
};

} // namespace Zelkit::Core
