#pragma once
// What a user and a save see of a Word document, for tests that compare it before and after a run:
// every character's text and format, the selection and the modified flag.

#include "platform/wordlayer/document.h"

#include <QString>

#include <vector>

namespace testsupport {

struct WordState {
    QString text;
    std::vector<wordlayer::CharFormat> formats;  // one for every character
    bool modified = false;
    int selectionStart = 0, selectionEnd = 0;
    friend bool operator==(const WordState &, const WordState &) = default;
};

inline WordState wordStateOf(wordlayer::Document &doc)
{
    WordState state;
    for (const wordlayer::FragmentRun &run : doc.range().copy().runs) {
        state.text += run.text;
        state.formats.insert(state.formats.end(), static_cast<size_t>(run.text.size()), run.format);
    }
    state.modified = doc.isModified();
    state.selectionStart = doc.selection().start();
    state.selectionEnd = doc.selection().end();
    return state;
}

}  // namespace testsupport
