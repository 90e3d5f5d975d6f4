#include "model/run_model.h"

#include <QTest>

class Testrun_model : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Testrun_model)
#include "tst_run_model.moc"
