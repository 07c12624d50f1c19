// SPDX-License-Identifier: MIT
// A last-in first-out stack of values with an optional cap.  Put pushes on top; when the
// stack is full it either drops its oldest item first (circle mode, the default) or
// ignores the new one.  Get pops the top item.  MaxEntries -1 means no cap.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace zrk {

template <class T> class TZRKDynLIFOBuffer {
public:
    int Count() const noexcept { return int(FItems.size()); }
    bool IsEmpty() const noexcept { return FItems.empty(); }
    bool IsFull() const noexcept { return FMaxEntries != -1 && Count() >= FMaxEntries; }

    int MaxEntries() const noexcept { return FMaxEntries; }
    // Lowering the cap keeps the newest items.
    void SetMaxEntries(int v) {
        FMaxEntries = v < 0 ? -1 : v;
        if (FMaxEntries >= 0 && Count() > FMaxEntries)
            FItems.erase(FItems.begin(), FItems.end() - FMaxEntries);
    }
    bool CircleMode() const noexcept { return FCircleMode; }
    void SetCircleMode(bool v) noexcept { FCircleMode = v; }

    // False when the item was ignored (full, not in circle mode, or a cap of 0).
    bool Put(T item) {
        if (FMaxEntries == 0) return false;
        if (IsFull()) {
            if (!FCircleMode) return false;
            FItems.erase(FItems.begin()); // oldest first
        }
        FItems.push_back(std::move(item));
        return true;
    }
    std::optional<T> Get() {
        if (FItems.empty()) return std::nullopt;
        std::optional<T> r(std::move(FItems.back()));
        FItems.pop_back();
        return r;
    }
    // The item Get would return, or null.
    const T* Top() const noexcept { return FItems.empty() ? nullptr : &FItems.back(); }
    void Clear() noexcept { FItems.clear(); }

private:
    std::vector<T> FItems; // bottom first
    int FMaxEntries = -1;
    bool FCircleMode = true;
};

} // namespace zrk
