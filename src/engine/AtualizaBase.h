#pragma once

class Gerador;

// Makes sure the reference rows the files need exist in the database.
bool AtualizaBase(Gerador& g);
