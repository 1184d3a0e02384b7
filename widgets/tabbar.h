#pragma once
// The tab bar of TabWidget. Every inserted tab gets a holder widget on its right side with two
// 16 x 16 buttons (buttonType "typeToolBtn"): "independentBtn" and "closeTabBtn". A press on one
// of them is consumed by the bar and reported at once, for the tab under the button at that
// moment, as tabIndependentRequested(index) or tabCloseRequested(index); the buttons' own
// clicked() therefore never fires, and the bar never removes a tab itself.
//
// Right after insertion a tab's data holds its holder's address (a qulonglong). The library never
// reads it again: a value the user stores later with setTabData replaces it harmlessly.

#include "quellonglobal.h"

#include <QTabBar>

class QUELLON_EXPORT TabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TabBar(QWidget *parent = nullptr);
    ~TabBar() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void tabIndependentRequested(int index);
    // Whenever the bar lays out its tabs (insertion, removal, resize).
    void tabLayoutChanged();

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void tabLayoutChange() override;

private:
    int tabOfButton(QWidget *button) const;
};
