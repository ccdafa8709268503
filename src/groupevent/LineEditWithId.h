#pragma once

#include <QLineEdit>

// A line edit of an editor row that remembers the server id of the identity,
// field or invoice item it holds; -1 marks an item the server does not know.
class LineEditWithId : public QLineEdit {
public:
    explicit LineEditWithId(QWidget* parent = nullptr) : QLineEdit(parent) {}

    int id() const { return id_; }
    void set_id(int id) { id_ = id; }

private:
    int id_ = -1;
};
