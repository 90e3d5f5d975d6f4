#include "model/point_series.h"

#include <QTest>

class Testpoint_series : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Testpoint_series)
#include "tst_point_series.moc"
