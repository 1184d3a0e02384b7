#pragma once
// The first page of the console's wizards: a title and a description, both rich text, beside a
// side strip and under a middle strip. The strips are empty labels ("vflb1", "vflb4") whose look
// comes from the style sheet. The page has no behaviour of its own.

#include <QWidget>

class CTextInfo : public QWidget
{
    Q_OBJECT
public:
    CTextInfo(const QString &title, const QString &description, QWidget *parent = nullptr);
    ~CTextInfo() override;
};
