#pragma once
// Lists that grow in blocks and never move what they hold. A summary that meets its
// articles one by one over a walk keeps them here: an element is built only when it is
// added (a block is raw room until then, so a block barely begun costs no writes), and
// clear() keeps the blocks for the next run of the walk.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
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

// Texts kept one after another in large blocks, each whole in one block: a kept text stays
// where it is until clear().
class TextosEnBloques {
public:
    // Keeps `a` and `b` one after the other; where they start (null when both are empty).
    const char* guardar(std::string_view a, std::string_view b)
    {
        const std::size_t largo = a.size() + b.size();
        if (largo == 0) return nullptr;
        if (libre_ < largo) {
            const std::size_t n = std::max(largo, kBloque);
            if (usados_ == bloques_.size() || n > kBloque)
                bloques_.insert(bloques_.begin() + static_cast<std::ptrdiff_t>(usados_),
                                std::make_unique_for_overwrite<char[]>(n));
            // else the block clear() kept at this place, at least kBloque long, is filled again
            sitio_ = bloques_[usados_++].get();
            libre_ = n;
        }
        char* d = sitio_;
        a.copy(d, a.size());
        b.copy(d + a.size(), b.size());
        sitio_ += largo;
        libre_ -= largo;
        return d;
    }
    void clear()
    {
        usados_ = 0;
        libre_ = 0;
        sitio_ = nullptr;
    }
    void swap(TextosEnBloques& otra) noexcept
    {
        bloques_.swap(otra.bloques_);
        std::swap(usados_, otra.usados_);
        std::swap(sitio_, otra.sitio_);
        std::swap(libre_, otra.libre_);
    }

private:
    static constexpr std::size_t kBloque = std::size_t{1} << 18;
    std::vector<std::unique_ptr<char[]>> bloques_;
    std::size_t usados_ = 0;  // the blocks in use, the last one being filled
    char* sitio_ = nullptr;
    std::size_t libre_ = 0;
};

}  // namespace statistics
