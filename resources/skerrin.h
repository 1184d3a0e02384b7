#pragma once
// libSkerrin holds the monitor client's style sheet, images and translations as one compiled-in
// resource tree under ":/Resources/":
//   ":/Resources/qss/stylesheet.css"       the application style sheet (dark scheme)
//   ":/Resources/translation/"             en_US.qm, zh_CN.qm (ours) and qt_zh_CN.qm (Qt's own
//                                          Chinese texts, self-contained)
//   ":/Resources/images/<section>/"        Common, Logic, MainFrame, PlayPage, PlayView, ToolBar,
//                                          ViewSetup
// The tree is registered when the library is loaded and unregistered when it is unloaded. Its
// root "Resources" is the same as that of libQuellon's tree; the two share no path, so both can
// be loaded at once.
//
// The class has no members and does nothing. It exists so that a program or library that reads
// the tree only by path can reference something of libSkerrin: constructing a Skerrin keeps the
// library linked (and so its tree registered) even under --as-needed.

#include "skerringlobal.h"

class SKERRIN_EXPORT Skerrin
{
public:
    Skerrin();
    ~Skerrin();
    Skerrin(const Skerrin &other);
    Skerrin &operator=(const Skerrin &other);
};
