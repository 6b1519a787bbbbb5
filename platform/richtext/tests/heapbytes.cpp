// The C heap's allocation functions of this program, counting what they hand out while a HeapBytes lives
// and passing every call on to the C library's own.
#include "platform/richtext/tests/heapbytes.h"

#include <atomic>
#include <cstddef>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
}

namespace {

std::atomic<int> g_counters{0};
std::atomic<int64_t> g_bytes{0};

void count(std::size_t bytes)
{
    if (g_counters.load(std::memory_order_relaxed) > 0) g_bytes.fetch_add(int64_t(bytes), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void *malloc(std::size_t size)
{
    count(size);
    return __libc_malloc(size);
}

void *calloc(std::size_t count_, std::size_t size)
{
    count(count_ * size);
    return __libc_calloc(count_, size);
}

void *realloc(void *block, std::size_t size)
{
    count(size);
    return __libc_realloc(block, size);
}

}  // extern "C"

namespace richtext_test {

HeapBytes::HeapBytes()
{
    g_bytes = 0;
    ++g_counters;
}

HeapBytes::~HeapBytes() { --g_counters; }

int64_t HeapBytes::taken() const { return g_bytes.load(); }

}  // namespace richtext_test
