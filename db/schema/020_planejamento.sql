-- Budget units, budget allocations and the multi-year plan (laws, programs,
-- actions and their goals) as the planning-instrument files read them.
-- Only primary keys are required: real data is often incomplete.

CREATE TABLE TABUNIDADE (
  PODER                   VARCHAR(2) NOT NULL,
  ORGAO                   VARCHAR(2) NOT NULL,
  UNIDADE                 VARCHAR(2) NOT NULL,
  CODLO                   VARCHAR(6),
  NOME                    VARCHAR(120),
  CODAUDESP               INTEGER,
  CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE)
);

-- One row per budget allocation (ficha); EXTRA 'N' marks a budgetary one.
CREATE TABLE DESDIS (
  FICHA                   INTEGER NOT NULL,
  EMPRESA                 INTEGER,
  PODER                   VARCHAR(2),
  ORGAO                   VARCHAR(2),
  UNIDADE                 VARCHAR(2),
  EXTRA                   CHAR(1),
  CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);

-- Law register of the plan module. MODULO: 'PPA', 'LDO' or 'ALT';
-- TIPO_LANC: 'NV' a new law, 'AL' an amendment. The plan laws are listed
-- in the order of CODLEI (first column), then TIPO_LANC (third).
CREATE TABLE PPA_CADASTRO (
  CODLEI                  INTEGER NOT NULL,
  MODULO                  VARCHAR(3),
  TIPO_LANC               VARCHAR(2),
  LEI                     VARCHAR(20),
  DTLEI                   DATE,
  DTPUBL                  DATE,
  ANOINI                  INTEGER,
  ANOFIM                  INTEGER,
  DESCRICAO               VARCHAR(200),
  CONSTRAINT PK_PPA_CADASTRO PRIMARY KEY (CODLEI)
);

-- Budget parameters; DOTACAO 'E' when expenses are detailed by element.
CREATE TABLE PARAMORC (
  ID                      INTEGER NOT NULL,
  LEI                     VARCHAR(20),
  DTLEI                   DATE,
  DTPUBLICACAO            DATE,
  DOTACAO                 CHAR(1),
  PERCE                   NUMERIC(15,2),
  CONSTRAINT PK_PARAMORC PRIMARY KEY (ID)
);

CREATE TABLE TABPROGRAMA (
  PROGRAMA                VARCHAR(4) NOT NULL,
  NOME                    VARCHAR(200),
  OBJETIVO                VARCHAR(1000),
  CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

-- Projects and activities (actions); UNIDADE is the unit of measure.
CREATE TABLE TABPROJATIV (
  PROJATIV                VARCHAR(4) NOT NULL,
  NOME                    VARCHAR(300),
  INDICADOR               VARCHAR(100),
  UNIDADE                 VARCHAR(20),
  CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

CREATE TABLE CADUNIMEDIDA (
  SIGLA                   VARCHAR(20) NOT NULL,
  DESCRICAO               VARCHAR(60),
  CONSTRAINT PK_CADUNIMEDIDA PRIMARY KEY (SIGLA)
);

-- Programs of the plan; TIPO_LANC 'IN' for a program included later.
CREATE TABLE PPA_PROGRAMA (
  CODPROG                 INTEGER NOT NULL,
  PROGRAMA                VARCHAR(4),
  TIPO_LANC               VARCHAR(2),
  CONSTRAINT PK_PPA_PROGRAMA PRIMARY KEY (CODPROG)
);

-- Actions of the plan's programs: goals (META) and resources (ANO) of the
-- plan's four years, per entity, unit, function and sub-function. DTLAN is
-- the date the action entered the plan.
CREATE TABLE PPA_ACOES (
  CODACAO                 INTEGER NOT NULL,
  CODPROG                 INTEGER,
  EMPRESA                 INTEGER,
  ORGAO                   VARCHAR(2),
  UNIDADE                 VARCHAR(2),
  FUNCAO                  VARCHAR(2),
  SUBFUNCAO               VARCHAR(3),
  PROJATIV                VARCHAR(4),
  META1                   NUMERIC(15,2),
  META2                   NUMERIC(15,2),
  META3                   NUMERIC(15,2),
  META4                   NUMERIC(15,2),
  ANO1                    NUMERIC(15,2),
  ANO2                    NUMERIC(15,2),
  ANO3                    NUMERIC(15,2),
  ANO4                    NUMERIC(15,2),
  DTLAN                   DATE,
  CONSTRAINT PK_PPA_ACOES PRIMARY KEY (CODACAO)
);

CREATE INDEX IX_PPA_ACOES_PROJATIV ON PPA_ACOES (PROJATIV);
CREATE INDEX IX_DESDIS_UNIDADE ON DESDIS (PODER, ORGAO, UNIDADE);

-- The plan's actions as they stand on a date ('dd.mm.yyyy'): those that
-- entered the plan up to that day. Mode 'A' lists actions; no other mode
-- is defined, so it lists nothing.
SET TERM ^ ;
CREATE PROCEDURE PPA_LISTA_ACOES (
  MODO                    CHAR(1),
  DATA                    VARCHAR(10)
) RETURNS (
  EMPRESA                 INTEGER,
  PROGRAMA                VARCHAR(4),
  NOMEPROGRAMA            VARCHAR(200),
  ORGAO                   VARCHAR(2),
  UNIDADE                 VARCHAR(2),
  FUNCAO                  VARCHAR(2),
  SUBFUNCAO               VARCHAR(3),
  PROJATIV                VARCHAR(4),
  NOMEPROJATIV            VARCHAR(300),
  META1_FINAL             NUMERIC(15,2),
  META2_FINAL             NUMERIC(15,2),
  META3_FINAL             NUMERIC(15,2),
  META4_FINAL             NUMERIC(15,2),
  ANO1_FINAL              NUMERIC(15,2),
  ANO2_FINAL              NUMERIC(15,2),
  ANO3_FINAL              NUMERIC(15,2),
  ANO4_FINAL              NUMERIC(15,2)
) AS
  DECLARE VARIABLE DIA DATE;
BEGIN
  IF (MODO IS DISTINCT FROM 'A') THEN EXIT;
  DIA = CAST(DATA AS DATE);
  FOR SELECT pa.EMPRESA, pp.PROGRAMA, tp.NOME, pa.ORGAO, pa.UNIDADE, pa.FUNCAO, pa.SUBFUNCAO,
             pa.PROJATIV, tpa.NOME, pa.META1, pa.META2, pa.META3, pa.META4,
             pa.ANO1, pa.ANO2, pa.ANO3, pa.ANO4
        FROM PPA_ACOES pa
        LEFT JOIN PPA_PROGRAMA pp ON pp.CODPROG = pa.CODPROG
        LEFT JOIN TABPROGRAMA tp ON tp.PROGRAMA = pp.PROGRAMA
        LEFT JOIN TABPROJATIV tpa ON tpa.PROJATIV = pa.PROJATIV
       WHERE pa.DTLAN IS NULL OR pa.DTLAN <= :DIA
       ORDER BY pa.CODACAO
        INTO :EMPRESA, :PROGRAMA, :NOMEPROGRAMA, :ORGAO, :UNIDADE, :FUNCAO, :SUBFUNCAO,
             :PROJATIV, :NOMEPROJATIV, :META1_FINAL, :META2_FINAL, :META3_FINAL, :META4_FINAL,
             :ANO1_FINAL, :ANO2_FINAL, :ANO3_FINAL, :ANO4_FINAL
  DO
    SUSPEND;
END^
SET TERM ; ^

GRANT ALL ON TABUNIDADE TO PUBLIC;
GRANT ALL ON DESDIS TO PUBLIC;
GRANT ALL ON PPA_CADASTRO TO PUBLIC;
GRANT ALL ON PARAMORC TO PUBLIC;
GRANT ALL ON TABPROGRAMA TO PUBLIC;
GRANT ALL ON TABPROJATIV TO PUBLIC;
GRANT ALL ON CADUNIMEDIDA TO PUBLIC;
GRANT ALL ON PPA_PROGRAMA TO PUBLIC;
GRANT ALL ON PPA_ACOES TO PUBLIC;
GRANT SELECT ON PPA_ACOES TO PROCEDURE PPA_LISTA_ACOES;
GRANT SELECT ON PPA_PROGRAMA TO PROCEDURE PPA_LISTA_ACOES;
GRANT SELECT ON TABPROGRAMA TO PROCEDURE PPA_LISTA_ACOES;
GRANT SELECT ON TABPROJATIV TO PROCEDURE PPA_LISTA_ACOES;
GRANT EXECUTE ON PROCEDURE PPA_LISTA_ACOES TO PUBLIC;
