// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label whose text is followed by a smaller, lowered index, as in "Lδ₁".
// The installed fonts have no subscript digits, and a rich-text label would
// build a whole text document for one digit.
#include <QLabel>

class SubscriptLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString subscript READ Subscript WRITE setSubscript)
    Q_PROPERTY(int subscriptPointSize READ SubscriptPointSize WRITE setSubscriptPointSize)

public:
    explicit SubscriptLabel(QWidget* parent = nullptr);

    const QString& Subscript() const { return Index; }
    int SubscriptPointSize() const { return IndexPoints; }
    // Named as uic calls them for the properties above.
    void setSubscript(const QString& index);
    void setSubscriptPointSize(int points);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont IndexFont() const;
    // How far the index's baseline lies below the text's.
    int IndexDrop() const;

    QString Index;
    int IndexPoints = 7;
};
