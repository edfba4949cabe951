// Every test program starts as the program does: the types of generation
// are handed to the engine first.
#include <gtest/gtest.h>

#include "monthly/Mensal.h"
#include "planning/Planejamento.h"

int main(int argc, char** argv) {
    RegistraPlanejamento();
    RegistraMensal();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
