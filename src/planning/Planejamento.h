#pragma once

class Gerador;

// Planning-instrument and program-inclusion generators.
