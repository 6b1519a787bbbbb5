#pragma once
// Inside the box only.

#include <QTextFormat>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

namespace richtext {

// What a walk over a document makes of the formats of the last few stretches it met: a document's runs
// take turns among a handful of formats (a mark and the text between marks), and each stretch would
// otherwise make its own anew from its format's properties.
template <typename Made>
class RecentFormats {
public:
    explicit RecentFormats(std::function<Made(const QTextCharFormat &)> make) : m_make(std::move(make)) {}

    // Valid until the next call.
    const Made &of(const QTextCharFormat &f)
    {
        for (std::size_t i = 0; i < m_used; ++i)
            if (m_entries[i].first == f) return m_entries[i].second;
        m_next = (m_next + 1) % m_entries.size();
        m_entries[m_next] = {f, m_make(f)};
        m_used = std::max(m_used, m_next + 1);
        return m_entries[m_next].second;
    }

private:
    std::function<Made(const QTextCharFormat &)> m_make;
    std::array<std::pair<QTextCharFormat, Made>, 8> m_entries;
    std::size_t m_used = 0;
    std::size_t m_next = m_entries.size() - 1;
};

}  // namespace richtext
