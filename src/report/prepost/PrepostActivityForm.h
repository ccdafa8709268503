#pragma once

#include "model/VLFavo.h"
#include "model/VLReport.h"

#include <QStackedWidget>

class CreatePrepostActivityForm;
class PrepostActivityListForm;

// The pre-posted overlay: the list of the user's pre-posted reports in the
// current circle and, one page over, the composer of a new one. Each page is
// its form centred on the half-dark veil.
class PrepostActivityForm : public QStackedWidget {
    Q_OBJECT

public:
    explicit PrepostActivityForm(QWidget* parent = nullptr);

    void SetCurrentGroup(const VLFavoGroup& group);

    PrepostActivityListForm* list_form() const { return list_form_; }
    CreatePrepostActivityForm* create_form() const { return create_form_; }
    QWidget* list_page() const { return list_page_; }
    QWidget* create_page() const { return create_page_; }

signals:
    void ClosePrepostActivityForm();
    void BeginPrepostedReport(VLReport report, VLFavoGroup group);

public slots:
    void OnCloseForm();
    void OnCreatePrepost();
    void OnReturnButton();
    void OnConfirmPrepost();
    void OnBeginPrepostedReport(VLReport report, VLFavoGroup group);

private:
    QWidget* list_page_ = nullptr;
    PrepostActivityListForm* list_form_ = nullptr;
    QWidget* create_page_ = nullptr;
    CreatePrepostActivityForm* create_form_ = nullptr;
};
