#include "platform/wordlayer/internal/memorybudget.h"

#include <pugixml.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wordlayer {

bool MemoryBudget::charge(int64_t bytes)
{
    if (!fits(bytes)) {
        pass();
        return false;
    }
    m_charged += bytes;
    m_peak = std::max(m_peak, m_charged);
    return true;
}

void MemoryBudget::release(int64_t bytes) { m_charged = std::max<int64_t>(0, m_charged - bytes); }

void MemoryBudget::account(int64_t bytes)
{
    m_charged = std::max<int64_t>(0, m_charged + bytes);
    m_peak = std::max(m_peak, m_charged);
}

void MemoryBudget::pass()
{
    if (m_passed) return;
    m_passed = true;
    m_passedAt = m_stage;
}

namespace {

thread_local MemoryBudget *t_budget = nullptr;
thread_local ChargedParsing::Past t_past = ChargedParsing::Past::Fail;

// The block's real size is charged, so that the same size is given back when it is freed; a block
// allocated before a budget was current is never given back to it, since none is freed during the
// open that did not come from it.
void *chargedAllocate(size_t size)
{
    void *block = std::malloc(size);
    if (!block || !t_budget) return block;
    const auto bytes = static_cast<int64_t>(malloc_usable_size(block));
    if (t_past == ChargedParsing::Past::Count) {
        t_budget->account(bytes);
        return block;
    }
    if (!t_budget->charge(bytes)) {
        std::free(block);
        return nullptr;
    }
    return block;
}

void chargedDeallocate(void *block)
{
    if (block && t_budget) t_budget->release(static_cast<int64_t>(malloc_usable_size(block)));
    std::free(block);
}

// The parser's functions are process-wide; they are set once, before main, and allocate with malloc
// as the parser's own defaults do, so blocks made before and after are freed alike.
const bool kInstalled = [] {
    pugi::set_memory_management_functions(chargedAllocate, chargedDeallocate);
    return true;
}();

}  // namespace

ChargedParsing::ChargedParsing(MemoryBudget &budget, Past past) : m_outer(t_budget), m_outerPast(t_past)
{
    (void)kInstalled;
    t_budget = &budget;
    t_past = past;
}

ChargedParsing::~ChargedParsing()
{
    t_budget = m_outer;
    t_past = m_outerPast;
}

int64_t heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t residentBytes()
{
    // Read without the heap: a measure of it must not move it.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[4096];
    ssize_t size = 0;
    for (ssize_t n; size < ssize_t(sizeof text) - 1 && (n = ::read(fd, text + size, sizeof text - 1 - size)) > 0;)
        size += n;
    ::close(fd);
    text[std::max<ssize_t>(size, 0)] = '\0';
    const char *field = std::strstr(text, "\nVmRSS:");
    if (!field) return -1;
    return std::strtoll(field + 8, nullptr, 10) * 1024;
}

}  // namespace wordlayer
