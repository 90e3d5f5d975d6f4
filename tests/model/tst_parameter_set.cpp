#include "model/parameter_set.h"

#include <QTest>

class Testparameter_set : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Testparameter_set)
#include "tst_parameter_set.moc"
