#pragma once

#include "model/VLFavoGroupDetail.h"
#include "widgets/ShareCardForm.h"

// The "分享圈" card: the invitation link to the current circle (the API
// root, "group_share/?group=", the circle's id, "&inviter=" and the user's
// id) as text and as a QR code with the circle's portrait in the middle,
// which can be copied and saved. The overlay host hands it the current
// circle's detail; the link is built anew at every showing.
class GroupShareForm : public ShareCardForm {
    Q_OBJECT

public:
    explicit GroupShareForm(QWidget* parent = nullptr);
    ~GroupShareForm() override;

    void SetFavoGroupDetail(const VLFavoGroupDetail& detail);

protected:
    // The circle's name, with what a file name may not hold left out.
    QString QrcodeFileName() const override;
    void showEvent(QShowEvent* event) override;

private:
    VLFavoGroupDetail favo_group_detail_;
};
