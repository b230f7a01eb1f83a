// A bound on memory: every allocation through operator new counts against a cap, and one past it
// throws std::bad_alloc and is remembered, so that a call that grows without end (a search that
// queues vertices it already reached) stops in a second or so on any system, rather than fill
// the machine's memory. In the runners the cap is 8 MB, where a right answer to any case needs a
// few kilobytes; exercise 7's measurement sets its own around a search. Included by one
// translation unit of each program, as the replacements of the global operator new and delete
// must be defined once in a program.
#ifndef GRAPHS_EXERCISES_MEMORY_H
#define GRAPHS_EXERCISES_MEMORY_H

#include <cstddef>
#include <cstdlib>
#include <new>

#include "protocol.h"

namespace __graphs::memory {

inline std::size_t cap = static_cast<std::size_t>(memoryCapMegabytes) << 20;
// Each block starts with its size, kept in a header as large as the strictest fundamental
// alignment so that what follows it stays aligned.
inline constexpr std::size_t header = alignof(std::max_align_t);

inline std::size_t held = 0;
inline bool exceeded = false;

} // namespace __graphs::memory

void* operator new(const std::size_t size)
{
    namespace memory = __graphs::memory;
    if (size > memory::cap - memory::held) {
        memory::exceeded = true;
        throw std::bad_alloc();
    }
    void* const block = std::malloc(memory::header + size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    memory::held += size;
    return static_cast<char*>(block) + memory::header;
}

void operator delete(void* const pointer) noexcept
{
    namespace memory = __graphs::memory;
    if (pointer == nullptr) {
        return;
    }
    void* const block = static_cast<char*>(pointer) - memory::header;
    memory::held -= *static_cast<std::size_t*>(block);
    std::free(block);
}

void operator delete(void* const pointer, std::size_t /*size*/) noexcept
{
    ::operator delete(pointer);
}

#endif
