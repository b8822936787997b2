#include "tests/sales/tienda.h"
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "screen_modify_test.moc"
