#pragma once

#include <QObject>

#include <memory>

class MessageDetailForm;
class QWidget;

// The notice detail panel against the demo data of the local platform: the
// chosen notice's activity as a card with its comments, the placeholders of
// a deleted activity and of a failed request, answers for an earlier choice
// dropped, the column's paging, and the requests of the rows of one page.
class MessageDetailFormTest : public QObject {
    Q_OBJECT
public:
    MessageDetailFormTest();
    ~MessageDetailFormTest() override;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ShowsTheChosenActivityWithItsComments_data();
    void ShowsTheChosenActivityWithItsComments();
    void DeletedActivityShowsTheBlankPlaceholder();
    void FailedRequestShowsTheReloadPlaceholder_data();
    void FailedRequestShowsTheReloadPlaceholder();
    void AnswersForAnEarlierChoiceAreDropped_data();
    void AnswersForAnEarlierChoiceAreDropped();
    void ActivityDeletedFromItsCard();
    void ColumnPaging_data();
    void ColumnPaging();
    void OnePageBuildsOneListOfRows();
    void ClosingEmptiesBothLists();

private:
    std::unique_ptr<QWidget> window_;
    MessageDetailForm* form_ = nullptr;
};
