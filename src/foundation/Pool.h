#pragma once
// A fixed array of slots with a live count: slots 0 to live - 1 hold the live elements. Taking and
// giving back a slot never allocates; giving one back moves the last live element into it, so the
// order of the live elements is not the order they were taken in.
#include <cstddef>
#include <vector>

namespace Utils {

template <class T> class Pool {
public:
    // A position in the pool; a pass goes from begin to end.
    class iterator {
    public:
        iterator(std::size_t index, Pool* pool) : index(index), pool(pool) {}
        T& operator*() const { return pool->slots[index]; }
        T* operator->() const { return &pool->slots[index]; }
        iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator==(const iterator& other) const { return index == other.index && pool == other.pool; }
        bool operator!=(const iterator& other) const { return !(*this == other); }
        std::size_t getIndex() const { return index; }

    private:
        std::size_t index;
        Pool* pool;
    };

    explicit Pool(std::size_t slotCount = 0) : slots(slotCount) {}

    // New slots hold default elements; returns the end position.
    iterator Resize(std::size_t slotCount) {
        slots.resize(slotCount);
        Clamp();
        return end();
    }

    iterator begin() {
        Clamp();
        return iterator(0, this);
    }
    iterator end() {
        Clamp();
        return iterator(live, this);
    }

    // The slot just taken, its old content still there; end when every slot is live.
    iterator Allocate() {
        Clamp();
        if (live == slots.size())
            return end();
        ++live;
        return iterator(live - 1, this);
    }

    // Gives back a live slot: the last live element is copied into it and its position returned,
    // so that a pass goes on at the same index. Anything but a live index gives end.
    iterator Release(std::size_t index) {
        Clamp();
        if (index >= live)
            return end();
        --live;
        if (index != live)
            slots[index] = slots[live];
        return iterator(index, this);
    }

    T& operator[](std::size_t index) { return slots[index]; }
    const T& operator[](std::size_t index) const { return slots[index]; }

    std::size_t getSlotCount() const { return slots.size(); }
    std::size_t getLiveCount() const { return live < slots.size() ? live : slots.size(); }
    // KillParticles and Reset empty the pool at once; a count above the slots is lowered to them.
    void setLiveCount(std::size_t count) {
        live = count;
        Clamp();
    }

private:
    void Clamp() {
        if (live > slots.size())
            live = slots.size();
    }

    std::vector<T> slots;
    std::size_t live = 0;
};

} // namespace Utils
