// The data-access tests run with the library registered with the floors below it, as every
// program that links the library runs.
#include <gtest/gtest.h>

#include "dataaccess/RegisterDataAccess.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RegisterDataAccess();
  return RUN_ALL_TESTS();
}
