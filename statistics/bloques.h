#pragma once
// A list that grows in blocks and never moves what it holds, read by position. A summary
// that meets its articles one by one over a walk keeps them here: an element is built only
// when it is added (a block is raw room until then, so a block barely begun costs no
// writes), and clear() keeps the blocks for the next run of the walk.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace statistics {

template <class T, std::size_t kBloque = 1024> class Bloques {
public:
    Bloques() = default;
    ~Bloques() { clear(); }
    Bloques(const Bloques&) = delete;
    Bloques& operator=(const Bloques&) = delete;

    std::size_t size() const { return cuantos_; }
    bool empty() const { return cuantos_ == 0; }

    // A new element, value-initialised, at the end.
    T& emplace_back()
    {
        const std::size_t b = cuantos_ / kBloque;
        if (b == bloques_.size()) bloques_.push_back(std::make_unique_for_overwrite<Sitio[]>(kBloque));
        T* t = ::new (static_cast<void*>(bloques_[b][cuantos_ % kBloque].bytes)) T();
        ++cuantos_;
        return *t;
    }
    T& operator[](std::size_t i) { return *elemento(i); }
    const T& operator[](std::size_t i) const { return *elemento(i); }

    // Every element destroyed, the blocks kept.
    void clear()
    {
        for (std::size_t i = cuantos_; i > 0; --i) elemento(i - 1)->~T();
        cuantos_ = 0;
    }
    void swap(Bloques& otra) noexcept
    {
        bloques_.swap(otra.bloques_);
        std::swap(cuantos_, otra.cuantos_);
    }

private:
    // Room for one element; a new block of them is not written to.
    struct Sitio {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    T* elemento(std::size_t i) const { return std::launder(reinterpret_cast<T*>(bloques_[i / kBloque][i % kBloque].bytes)); }

    std::vector<std::unique_ptr<Sitio[]>> bloques_;
    std::size_t cuantos_ = 0;
};

}  // namespace statistics
