-- The budget of the year (expense allocations and revenue forecasts), the
-- court's expense and revenue codes they are related to, the numbering of
-- those codes that the planning files report, the bimonthly collection
-- targets and the programs added to the plan after it was sent.
-- Only primary keys are required: real data is often incomplete.

-- Expense elements: economic category, group, modality, element and
-- sub-element; COD_TCE is the court's heading (digits), CATEC the full code
-- C.G.MM.EE.DD.
CREATE TABLE TABCATEC (
  CATEGORIA               VARCHAR(1) NOT NULL,
  GRUPO                   VARCHAR(1) NOT NULL,
  MODALIDADE              VARCHAR(2) NOT NULL,
  ELEMENTO                VARCHAR(2) NOT NULL,
  DESDOBRO                VARCHAR(2) NOT NULL,
  NOME                    VARCHAR(60),
  COD_TCE                 VARCHAR(20),
  CATEC                   VARCHAR(12),
  CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)
);

-- The budget's expense allocations as the law approved them, one row per
-- sheet. COD_RELACIONAMENTO_TCE is written by the planning run: the number
-- of the sheet's expense key in RELACIONAMENTO_TCE_I.
CREATE TABLE DESORC (
  FICHA                   INTEGER NOT NULL,
  EMPRESA                 INTEGER,
  PODER                   VARCHAR(2),
  ORGAO                   VARCHAR(2),
  UNIDADE                 VARCHAR(2),
  FUNCAO                  VARCHAR(2),
  SUBFUNCAO               VARCHAR(3),
  PROGRAMA                VARCHAR(4),
  PROJATIV                VARCHAR(4),
  CATEGORIA               VARCHAR(1),
  GRUPO                   VARCHAR(1),
  MODALIDADE              VARCHAR(2),
  ELEMENTO                VARCHAR(2),
  DESDOBRO                VARCHAR(2),
  FONGRUPO                VARCHAR(2),
  FONCODIGO               VARCHAR(3),
  DOTAC                   NUMERIC(15,2),
  COD_RELACIONAMENTO_TCE  INTEGER,
  CONSTRAINT PK_DESORC PRIMARY KEY (FICHA)
);

-- Revenue classification of the suite (account code and name); the name is
-- as wide as the revenue description the court takes.
CREATE TABLE RECTAB (
  CODRE                   VARCHAR(13) NOT NULL,
  NOMRE                   VARCHAR(100),
  CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- Revenue sheets per entity; COD_TCE is the court's revenue heading
-- (digits; deductions begin with 9), kept by the revenue code window.
CREATE TABLE RECDIS (
  FICHA                   INTEGER NOT NULL,
  EMPRESA                 INTEGER,
  CODRE                   VARCHAR(13),
  COD_TCE                 VARCHAR(18),
  FONGRUPO                VARCHAR(2),
  FONCODIGO               VARCHAR(3),
  EXTRA                   CHAR(1),
  CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);

-- The budget's revenue forecast, one row per sheet. COD_RELACIONAMENTO_TCE
-- is written by the planning run, as for DESORC.
CREATE TABLE RECORC (
  FICHA                   INTEGER NOT NULL,
  EMPRESA                 INTEGER,
  CODRE                   VARCHAR(13),
  FONGRUPO                VARCHAR(2),
  FONCODIGO               VARCHAR(3),
  TOTOR                   NUMERIC(15,2),
  COD_RELACIONAMENTO_TCE  INTEGER,
  CONSTRAINT PK_RECORC PRIMARY KEY (FICHA)
);

-- Monthly revenue collection targets per account.
CREATE TABLE PREREC (
  CODRE                   VARCHAR(13) NOT NULL,
  VJANEIRO                NUMERIC(15,2),
  VFEVEREIRO              NUMERIC(15,2),
  VMARCO                  NUMERIC(15,2),
  VABRIL                  NUMERIC(15,2),
  VMAIO                   NUMERIC(15,2),
  VJUNHO                  NUMERIC(15,2),
  VJULHO                  NUMERIC(15,2),
  VAGOSTO                 NUMERIC(15,2),
  VSETEMBRO               NUMERIC(15,2),
  VOUTUBRO                NUMERIC(15,2),
  VNOVEMBRO               NUMERIC(15,2),
  VDEZEMBRO               NUMERIC(15,2),
  CONSTRAINT PK_PREREC PRIMARY KEY (CODRE)
);

-- Numbering of the expense keys (DESPESA) and of the court's revenue
-- headings (RECEITA) reported by the planning files. Both numberings start
-- at 1, so a number is unique only within its kind: a row is of one kind,
-- and the unique index below is on kind and number. Each key is numbered
-- once.
CREATE TABLE RELACIONAMENTO_TCE_I (
  COD                     INTEGER NOT NULL,
  DESPESA                 VARCHAR(40),
  RECEITA                 VARCHAR(20),
  CONSTRAINT CK_RELACIONAMENTO_TCE_I_TIPO CHECK (DESPESA IS NULL OR RECEITA IS NULL)
);

CREATE UNIQUE INDEX UK_RELACIONAMENTO_TCE_I_COD ON RELACIONAMENTO_TCE_I
  COMPUTED BY (CASE WHEN DESPESA IS NOT NULL THEN 'D' WHEN RECEITA IS NOT NULL THEN 'R' ELSE '-' END || COD);
-- the expense and revenue files join their budget rows to this table by COD
CREATE INDEX IX_RELACIONAMENTO_TCE_I_COD ON RELACIONAMENTO_TCE_I (COD);
CREATE UNIQUE INDEX UK_RELACIONAMENTO_TCE_I_DESPESA ON RELACIONAMENTO_TCE_I (DESPESA);
CREATE UNIQUE INDEX UK_RELACIONAMENTO_TCE_I_RECEITA ON RELACIONAMENTO_TCE_I (RECEITA);

-- Resources of the plan's four years per program and law.
CREATE TABLE PPA_METAS (
  CODMETA                 INTEGER NOT NULL,
  CODPROG                 INTEGER,
  CODLEI                  INTEGER,
  ANO1                    NUMERIC(15,2),
  ANO2                    NUMERIC(15,2),
  ANO3                    NUMERIC(15,2),
  ANO4                    NUMERIC(15,2),
  CONSTRAINT PK_PPA_METAS PRIMARY KEY (CODMETA)
);

-- Alterations of the plan's programs after it was sent.
CREATE TABLE PPA_PROGALT (
  CODALT                  INTEGER NOT NULL,
  CODPROG                 INTEGER,
  CODLEI                  INTEGER,
  DESCRICAO               VARCHAR(200),
  CONSTRAINT PK_PPA_PROGALT PRIMARY KEY (CODALT)
);

CREATE INDEX IX_RECORC_CODRE ON RECORC (CODRE);
CREATE INDEX IX_RECDIS_CODRE ON RECDIS (CODRE);
CREATE INDEX IX_PPA_METAS_CODPROG ON PPA_METAS (CODPROG);
CREATE INDEX IX_PPA_PROGALT_CODPROG ON PPA_PROGALT (CODPROG);

GRANT ALL ON TABCATEC TO PUBLIC;
GRANT ALL ON DESORC TO PUBLIC;
GRANT ALL ON RECTAB TO PUBLIC;
GRANT ALL ON RECDIS TO PUBLIC;
GRANT ALL ON RECORC TO PUBLIC;
GRANT ALL ON PREREC TO PUBLIC;
GRANT ALL ON RELACIONAMENTO_TCE_I TO PUBLIC;
GRANT ALL ON PPA_METAS TO PUBLIC;
GRANT ALL ON PPA_PROGALT TO PUBLIC;
