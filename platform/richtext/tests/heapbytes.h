#pragma once
// The bytes this test program takes from the C heap (malloc, calloc, realloc) while a HeapBytes lives:
// Qt makes the layout data of a paragraph there, so that work done for a paragraph shows as bytes taken,
// a count that does not depend on the machine's speed.

#include <cstdint>

namespace richtext_test {

class HeapBytes {
public:
    HeapBytes();
    ~HeapBytes();
    HeapBytes(const HeapBytes &) = delete;
    HeapBytes &operator=(const HeapBytes &) = delete;

    // The bytes taken since the object was made.
    int64_t taken() const;
};

}  // namespace richtext_test
