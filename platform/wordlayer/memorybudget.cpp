#include "platform/wordlayer/internal/memorybudget.h"

#include <pugixml.hpp>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>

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

void MemoryBudget::pass()
{
    if (m_passed) return;
    m_passed = true;
    m_passedAt = m_stage;
}

namespace {

thread_local MemoryBudget *t_budget = nullptr;

// The block's real size is charged, so that the same size is given back when it is freed; a block
// allocated before a budget was current is never given back to it, since none is freed during the
// open that did not come from it.
void *chargedAllocate(size_t size)
{
    void *block = std::malloc(size);
    if (!block || !t_budget) return block;
    if (!t_budget->charge(static_cast<int64_t>(malloc_usable_size(block)))) {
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

ChargedParsing::ChargedParsing(MemoryBudget &budget) : m_outer(t_budget)
{
    (void)kInstalled;
    t_budget = &budget;
}

ChargedParsing::~ChargedParsing() { t_budget = m_outer; }

}  // namespace wordlayer
