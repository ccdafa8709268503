#pragma once

#include "model/VLOrganization.h"
#include "network/RequestTicket.h"
#include "widgets/InputLock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVector>
#include <QWidget>

// The form in which the user creates a circle, of an organisation or of
// none: a name of at most 20 characters, an introduction of at most 100,
// whether the circle is public and whether joining needs review. Success and
// closing both empty the fields, so each creation starts afresh. While the
// request runs, the fields and options are locked. A creation answered after
// its form was closed leaves the form alone, whatever it shows by then, and a
// failure is told. Its circle is announced all the same: at once while the
// form stays closed, else once the form closes, since the lists' reload that
// the announcement starts closes the form and would lose what was typed.
class CreateGroupForm : public QWidget {
    Q_OBJECT

public:
    explicit CreateGroupForm(QWidget* parent = nullptr);
    ~CreateGroupForm() override;

    // What the next circle belongs to, and the title that says so.
    void SetCreateMode(bool is_org_group, const VLOrganization& organization);

    QLabel* title_label() const { return title_label_; }
    QLineEdit* name_edit() { return &name_edit_; }
    QTextEdit* description_edit() { return &description_edit_; }
    QPushButton* public_button() { return &public_button_; }
    QPushButton* join_review_button() { return &join_review_button_; }
    QPushButton* create_button() const { return create_button_; }

signals:
    void CreateGroupSuccess(int group_id);

public slots:
    void OnGroupNameTextChanged(QString text);
    void OnTextEditTextChanged();
    void OnCreateGroupPushButtonClicked();
    void OnCreateGroupRequestFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildTitleRow();
    QWidget* BuildDivider();
    QWidget* BuildNameRow();
    QWidget* BuildIntroductionRow();
    QWidget* BuildOptionRow();
    QWidget* BuildCreateButtonRow();
    void ClearFields();
    void AnnounceLeftBehindCircles();

    QLabel* title_label_ = nullptr;
    QLabel name_label_;
    QLineEdit name_edit_;
    QLabel introduction_label_;
    QTextEdit description_edit_;
    int description_max_length_ = 100;
    QPushButton public_button_;
    QPushButton join_review_button_;
    QPushButton* create_button_ = nullptr;
    bool is_org_group_ = false;
    VLOrganization organization_;
    // The creation the form shows; closing the form leaves it behind.
    LatestRequest creation_;
    InputLock input_lock_;
    // Circles of creations left behind, made while the form was open again.
    QVector<int> left_behind_circles_;
};
