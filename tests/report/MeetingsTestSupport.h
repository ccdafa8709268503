#pragma once

#include "FakePlatform.h"
#include "model/VLFavo.h"
#include "model/VLReport.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CreatePrepostActivityForm;

namespace meetingstest {

constexpr int kWaitMs = 40000;

// The demo platform with the demo user logged in on the API client.
std::unique_ptr<vltest::FakePlatform> StartDemoAndLogIn();

// The demo's circle 课题研究… (of an organisation, without introduction; the
// demo user is a member
// with a pre-posted report there).
VLFavoGroup DemoCircle();

// A one-page PDF showing a coloured card, printed from an image by the PDF
// wrapper, as the storage keeps a report's pages.
QByteArray PagePdf(int page_number);

// A report whose document lies at `document_path` of the platform's image
// host, with `pages` pages stored beside it ("<path>/PDF/<n>"), and a
// checksum of its own so that its page folder starts empty.
VLReport StoredReport(vltest::FakePlatform& platform, const QString& document_path, int pages);

// The page folder of a report's document.
QString PageFolder(const VLReport& report);

// Chooses the PDF in the composer and waits until its pages are made and
// uploaded; false when the document did not become ready in time.
bool ChooseReadyDocument(CreatePrepostActivityForm& form, const QString& pdf);

// The requests for the pages of a document path.
int PageDownloads(const vltest::FakePlatform& platform, const QString& document_path);

}  // namespace meetingstest
