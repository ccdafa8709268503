#pragma once

#include <QObject>
#include <QVector>

class LineEditWithId;
class QDoubleValidator;
class QPushButton;
class QVBoxLayout;
class QWidget;

// One of the event editor's lists whose length the owner chooses: a column of
// row widgets in a layout, each row with its edits and, when removable, a
// remove button. The panel that holds the list does not follow its contents:
// every added or removed row makes it higher or lower by the list's pitch.
// A user's edit or removal emits Modified.
class EditorRowList : public QObject {
    Q_OBJECT

public:
    struct Row {
        QWidget* widget = nullptr;
        QVector<LineEditWithId*> edits;  // in column order
        QPushButton* remove_button = nullptr;
    };

    EditorRowList(QVBoxLayout* rows_layout, QWidget* panel, int pitch, QObject* parent);

    int size() const { return rows_.size(); }
    const Row& row(int index) const { return rows_.at(index); }
    // The edit of a column of a row.
    LineEditWithId* edit(int row, int column = 0) const;

    // Adds a row at the end and gives its first edit the focus.
    const Row& AddRow(bool removable);
    // Removes every row, as refilling from a saved event does (not a change
    // of the user's).
    void Clear();

signals:
    void Modified();

protected:
    // Creates the row's edits (appended to row->edits) and, when removable,
    // its remove button, inside row->widget.
    virtual void BuildRow(Row* row, bool removable) = 0;

    LineEditWithId* NewEdit(Row* row);
    QPushButton* NewRemoveButton(Row* row, int height);
    QVector<Row>& rows() { return rows_; }

private:
    void RemoveRow(QWidget* widget);
    void TakeRow(int index);

    QVBoxLayout* rows_layout_;
    QWidget* panel_;
    int pitch_;
    QVector<Row> rows_;
};

// Registration identities: name, price and early-bird price, 375 by 35, with
// the early-bird column shown or hidden for the whole list.
class IdentityRowList : public EditorRowList {
    Q_OBJECT

public:
    IdentityRowList(QVBoxLayout* rows_layout, QWidget* panel, QDoubleValidator* price_validator,
                    QObject* parent);

    void SetEarlyBirdShown(bool shown);
    bool early_bird_shown() const { return early_bird_shown_; }

protected:
    void BuildRow(Row* row, bool removable) override;

private:
    QDoubleValidator* price_validator_;
    bool early_bird_shown_ = false;
};

// Extra registration fields and invoice contents: one edit, 380 by 40.
class ItemRowList : public EditorRowList {
    Q_OBJECT

public:
    ItemRowList(QVBoxLayout* rows_layout, QWidget* panel, QObject* parent);

protected:
    void BuildRow(Row* row, bool removable) override;
};
