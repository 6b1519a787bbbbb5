#pragma once
// mdlComm (matching options): how the engine and both document windows read the matching options of
// the configuration: the width conversion of the current width mode, the language flag of the
// dictionary keys and the test of the attribute flag.

#include <QString>

class MainConfig;

// The text converted to the width of the current mode; only Japanese documents (gstrJE exactly
// "日本語") are converted, any other language gets the text back unchanged. 半角 narrows, any other
// width mode widens, both through the suite's one width table, in which "～" is never narrowed and "~"
// never widened: so the full-width tilde stays full width in 半角 and the half-width tilde stays half
// width in 全角, and every other character (a "麋" included) keeps its identity.
QString Comm_ConvWidth(const MainConfig &config, const QString &text);

// "1" when gstrJE is exactly "英語", otherwise "0": the language flag of the dictionary keys. Any
// language text but "英語" is matched as Japanese.
QString Comm_LangFlag(const MainConfig &config);

// True when text is not exactly "TRUE" ("true" and "" included).
bool Comm_NotTrue(const QString &text);
