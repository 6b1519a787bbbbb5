#pragma once
// A document laid out by Qt's layout from its start to its end in short steps, so that a window can take
// input (a stop) between two of them. Left alone, Qt lays out a new document on timers of its own in
// steps that grow to 200,000 characters, a tenth of a second and more each, and lays all of it out at
// once when asked where its end is (a caret there, a scroll to the end): 4 s for 10 MB of Japanese.

#include <functional>

class QTextDocument;

namespace richtext {

// Lays doc out (when it has Qt's layout; otherwise there is nothing to do) from its start through the
// paragraph that holds position through (INT_MAX: to its end) in steps of some milliseconds, each a run
// of whole paragraphs, calling between after each step but the last. Qt's own timed steps wait
// meanwhile. A change of the page width starts the layout again from the start, as Qt does. False when
// between answered false: the layout ends there, Qt's timed steps taking the rest.
bool layOutInSteps(QTextDocument &doc, const std::function<bool()> &between, int through);

}  // namespace richtext
