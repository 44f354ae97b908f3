// ventrolog-cli study report: a mapping study's report as a PDF, recorded in the library.
#include "cli/cli_study.h"

#include "controls/offscreen_application.h"
#include "model/recording_statistics.h"
#include "output/study_report.h"
#ifdef VENTROLOG_CLI_LIBRARY
#include "cli/cli_study_store.h"
#endif

#include <QFileInfo>

#include <charconv>
#include <clocale>
#include <cmath>
#include <ctime>
#include <iostream>

namespace {

// Unlike the study commands' fail, the message is written as given.
int fail(const std::string &why) {
    std::cerr << "ventrolog-cli: " << why << "\n";
    return 1;
}

} // namespace

int runStudyReport(const std::vector<std::string> &rest, const std::string &url) {
    std::string file, out;
    double mktActivationEnergy = vl::kDefaultMktActivationEnergy;
    // rest holds the arguments after the word "report".
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string &a = rest[i];
        if (a == "-o" || a == "--output") {
            if (i + 1 >= rest.size())
                return studyUsage("-o needs a path");
            out = rest[++i];
        } else if (a == "--mkt-dh") {
            // A missing value becomes an empty string, which the check below rejects.
            const std::string v = i + 1 < rest.size() ? rest[i + 1] : std::string();
            const auto r = std::from_chars(v.data(), v.data() + v.size(), mktActivationEnergy);
            // The same rules as stats: a whole, finite number within the valid activation
            // energies.
            if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() ||
                !std::isfinite(mktActivationEnergy) || !vl::validMktActivationEnergy(mktActivationEnergy))
                return studyUsage("--mkt-dh takes an activation energy in kJ/mol between 1 and 1000");
            ++i;
        } else if (!a.empty() && a[0] == '-') {
            return studyUsage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return studyUsage("report takes one study file");
        }
    }
    if (file.empty() || out.empty())
        return studyUsage("report needs a study file and -o OUT.pdf");

    // Before the library, which would otherwise start an application without fonts.
    vl::OffscreenApplication app;
    // QApplication took the C locale from the environment; the PDF's numbers must not.
    std::setlocale(LC_NUMERIC, "C");

    LoadedCliStudy study;
    if (const int rc = loadCliStudy(file, url, mktActivationEnergy, study))
        return rc;

    // Stays empty unless a library session was opened while loading; then it turns an archived
    // test's hash into its name.
    std::function<QString(const QString &)> archived;
#ifdef VENTROLOG_CLI_LIBRARY
    if (study.session)
        archived = [&study](const QString &sha) {
            return QString::fromStdString(archivedTestName(*study.session, sha.toStdString()));
        };
#endif
    vl::StudyReportInfo info;
    info.members = vl::studyReportMembers(study.definition, study.folder, archived);
    // The print time is read after the study has loaded.
    info.printTime = static_cast<int64_t>(std::time(nullptr));
    vl::StudyReport report(study.definition, study.loaded, study.results, std::move(info));
    const QString pdf = QString::fromLocal8Bit(out.c_str());
    QString error;
    // A write failure returns 1 before anything is recorded in the library.
    if (!report.writePdf(pdf, &error))
        return fail("cannot write the report " + out + ": " + error.toStdString());
    std::cout << out << ": " << study.results.verdict() << ", " << report.pageCount()
              << (report.pageCount() == 1 ? " page\n" : " pages\n");
    // The summary is flushed before the library step, so it is out even if recording the report
    // takes time.
    std::cout.flush();

#ifdef VENTROLOG_CLI_LIBRARY
    // The report is written whatever the library says; a library that cannot take the record
    // is a warning, as for the other reports.
    std::string why;
    // A study with only file members opened no library while loading, so one is opened here just
    // to record the report.
    if (!study.session)
        study.session = openStudyLibrary(url, why);
    // Failing to open the library or to record the report only warns; the exit code stays 0
    // because the PDF exists.
    if (!study.session || !logStudyReported(*study.session, study.definition.name,
                                            QFileInfo(pdf).absoluteFilePath().toStdString(), why))
        std::cerr << "ventrolog-cli: warning: not recorded in the library: " << why << "\n";
#endif
    return 0;
}
