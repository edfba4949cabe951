-- Procurement: bidding processes with their items, proposals, price quotes,
-- publications, commission, bidders, opinions, and the regularity
-- certificates of the suppliers.
-- Only primary keys are required: real data is often incomplete.

-- A procurement process. PROCLIC is "NNNNNN/AA" (number, separator, two-digit
-- year); COMP '3' marks a finished process; DTHOM its homologation.
CREATE TABLE CADLIC (
  NUMLIC                  INTEGER NOT NULL,
  PROCLIC                 VARCHAR(20),
  EMPRESA                 INTEGER,
  COMP                    VARCHAR(1),
  LICIT                   VARCHAR(60),
  NUMPRO                  VARCHAR(20),
  REGISTROPRECO           VARCHAR(1),
  DATAE                   DATE,
  DTREAL                  DATE,
  DTHOM                   DATE,
  DTENV                   DATE,
  DTORD                   DATE,
  DISCR                   VARCHAR(1000),
  DISCR7                  VARCHAR(100),
  DISCR9                  VARCHAR(200),
  DETALHE                 VARCHAR(1000),
  ESPECIETCE              VARCHAR(1),
  PRAZOEX                 VARCHAR(10),
  PRAZOEXTP               VARCHAR(10),
  CHAMADAPUB              VARCHAR(1),
  DECRETO                 VARCHAR(20),
  DTDECRETO               DATE,
  DTPUBDECRETO            DATE,
  CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);
CREATE INDEX IX_CADLIC_DTHOM ON CADLIC (DTHOM);
CREATE INDEX IX_CADLIC_DTDECRETO ON CADLIC (DTDECRETO);

CREATE TABLE CADLICITACAO (
  NUMLIC                  INTEGER NOT NULL,
  PROCLIC                 VARCHAR(20),
  CONSTRAINT PK_CADLICITACAO PRIMARY KEY (NUMLIC)
);

-- Items of a process: ITEM its position, ITEM_AG its number when purchases
-- are grouped, ITEMP its number otherwise, ITEMORC its item in the price
-- quotation; FICHA the budget allocation that pays it.
CREATE TABLE CADPROLIC (
  NUMLIC                  INTEGER NOT NULL,
  ITEM                    INTEGER NOT NULL,
  ITEMP                   INTEGER,
  ITEM_AG                 INTEGER,
  ITEMORC                 INTEGER,
  CADPRO                  VARCHAR(20),
  QUAN1                   NUMERIC(15,4),
  VAMED1                  NUMERIC(15,4),
  FICHA                   INTEGER,
  CONSTRAINT PK_CADPROLIC PRIMARY KEY (NUMLIC, ITEM)
);

-- Proposals of each session; LOTELIC "LOTENNNN".
CREATE TABLE CADPRO_PROPOSTA (
  NUMLIC                  INTEGER NOT NULL,
  SESSAO                  INTEGER NOT NULL,
  CODIF                   INTEGER NOT NULL,
  ITEMP                   INTEGER NOT NULL,
  ITEM                    INTEGER,
  LOTELIC                 VARCHAR(10),
  CONSTRAINT PK_CADPRO_PROPOSTA PRIMARY KEY (NUMLIC, SESSAO, CODIF, ITEMP)
);

-- Final proposal of each supplier and item; SUBEM '1' marks the winner.
CREATE TABLE CADPRO_FINAL (
  NUMLIC                  INTEGER NOT NULL,
  CODIF                   INTEGER NOT NULL,
  ITEMP                   INTEGER NOT NULL,
  ULT_SESSAO              INTEGER,
  SUBEM                   VARCHAR(1),
  VAUNF                   NUMERIC(15,4),
  VATOF                   NUMERIC(15,2),
  CONSTRAINT PK_CADPRO_FINAL PRIMARY KEY (NUMLIC, CODIF, ITEMP)
);

-- Price quotation of a process, its items and sheets, and the prices each
-- supplier quoted (GANHOU names the supplier that won the item).
CREATE TABLE CADORC (
  NUMORC                  VARCHAR(10) NOT NULL,
  NUMLIC                  INTEGER,
  DTORC                   DATE,
  CONSTRAINT PK_CADORC PRIMARY KEY (NUMORC)
);
CREATE INDEX IX_CADORC_NUMLIC ON CADORC (NUMLIC);

CREATE TABLE ICADORC (
  NUMORC                  VARCHAR(10) NOT NULL,
  ITEM                    INTEGER NOT NULL,
  QTD                     NUMERIC(15,4),
  CONSTRAINT PK_ICADORC PRIMARY KEY (NUMORC, ITEM)
);

CREATE TABLE ICADORC_FIC (
  NUMORC                  VARCHAR(10) NOT NULL,
  ITEM                    INTEGER NOT NULL,
  FICHA                   INTEGER NOT NULL,
  CONSTRAINT PK_ICADORC_FIC PRIMARY KEY (NUMORC, ITEM, FICHA)
);

CREATE TABLE VCADORC (
  NUMORC                  VARCHAR(10) NOT NULL,
  ITEM                    INTEGER NOT NULL,
  CODIF                   INTEGER NOT NULL,
  GANHOU                  INTEGER,
  VALOR                   NUMERIC(15,4),
  CONSTRAINT PK_VCADORC PRIMARY KEY (NUMORC, ITEM, CODIF)
);

-- Amount each budget allocation is expected to pay for a process.
CREATE TABLE CADPRO_FICHA_PREVISTA (
  NUMLIC                  INTEGER NOT NULL,
  FICHA                   INTEGER NOT NULL,
  VALOR                   NUMERIC(15,2),
  CONSTRAINT PK_CADPRO_FICHA_PREVISTA PRIMARY KEY (NUMLIC, FICHA)
);

-- Publications of a process, in the order they were registered (SEQ).
CREATE TABLE PUBLICLIC (
  NUMLIC                  INTEGER NOT NULL,
  SEQ                     INTEGER NOT NULL,
  DTPUB                   DATE,
  TIPOPUBL                VARCHAR(60),
  CONSTRAINT PK_PUBLICLIC PRIMARY KEY (NUMLIC, SEQ)
);

-- Commissions (TIPO 'E' special, otherwise permanent), their members and
-- the processes they judged.
CREATE TABLE COMISSAO (
  CODCOMISS               INTEGER NOT NULL,
  TIPO                    VARCHAR(1),
  PORTARIA                VARCHAR(20),
  DATA                    DATE,
  DT_INI_PI               DATE,
  DT_FIM_PI               DATE,
  CONSTRAINT PK_COMISSAO PRIMARY KEY (CODCOMISS)
);

CREATE TABLE MEMBROS (
  CODCOMISS               INTEGER NOT NULL,
  CPF                     VARCHAR(14) NOT NULL,
  NOME                    VARCHAR(60),
  CARGO                   VARCHAR(50),
  CARGOTP                 VARCHAR(50),
  CONSTRAINT PK_MEMBROS PRIMARY KEY (CODCOMISS, CPF)
);

CREATE TABLE LICITCOMISS (
  NUMLIC                  INTEGER NOT NULL,
  CODCOMISS               INTEGER NOT NULL,
  CONSTRAINT PK_LICITCOMISS PRIMARY KEY (NUMLIC, CODCOMISS)
);

-- Bidders of a process. The suite lets a supplier be registered twice.
CREATE TABLE PROLIC (
  NUMLIC                  INTEGER,
  CODIF                   INTEGER,
  OBS                     VARCHAR(1000)
);
CREATE INDEX IX_PROLIC_NUMLIC ON PROLIC (NUMLIC);

-- Registrations and regularity certificates of a supplier; the kind is
-- named inside DESCCERTIDAO ("(CNPJ)", "(CVM)", "(INSS)", "(FGTS)", "(CNDT)").
CREATE TABLE DESFORCRC (
  CODIF                   INTEGER NOT NULL,
  SEQ                     INTEGER NOT NULL,
  DESCCERTIDAO            VARCHAR(100),
  DOCNUMCRC               VARCHAR(40),
  DATAEMICRC              DATE,
  DATAFIM                 DATE,
  CONSTRAINT PK_DESFORCRC PRIMARY KEY (CODIF, SEQ)
);

-- Opinions issued on a process; PARECER 'T', 'E' or 'J' (the court's kinds
-- 1, 2 and 3); PARECERRESPTPDOC 'C' when the author's document is a CPF.
CREATE TABLE PARECERLIC (
  NUMLIC                  INTEGER NOT NULL,
  SEQ                     INTEGER NOT NULL,
  PARECER                 VARCHAR(1),
  PARECERDT               DATE,
  PARECERRESP             VARCHAR(60),
  PARECERRESPDOC          VARCHAR(20),
  PARECERRESPTPDOC        VARCHAR(1),
  CONSTRAINT PK_PARECERLIC PRIMARY KEY (NUMLIC, SEQ)
);

-- The court's code of a unit of measure.
ALTER TABLE CADUNIMEDIDA ADD TCEMT_COD VARCHAR(5);

GRANT ALL ON CADLIC TO PUBLIC;
GRANT ALL ON CADLICITACAO TO PUBLIC;
GRANT ALL ON CADPROLIC TO PUBLIC;
GRANT ALL ON CADPRO_PROPOSTA TO PUBLIC;
GRANT ALL ON CADPRO_FINAL TO PUBLIC;
GRANT ALL ON CADORC TO PUBLIC;
GRANT ALL ON ICADORC TO PUBLIC;
GRANT ALL ON ICADORC_FIC TO PUBLIC;
GRANT ALL ON VCADORC TO PUBLIC;
GRANT ALL ON CADPRO_FICHA_PREVISTA TO PUBLIC;
GRANT ALL ON PUBLICLIC TO PUBLIC;
GRANT ALL ON COMISSAO TO PUBLIC;
GRANT ALL ON MEMBROS TO PUBLIC;
GRANT ALL ON LICITCOMISS TO PUBLIC;
GRANT ALL ON PROLIC TO PUBLIC;
GRANT ALL ON DESFORCRC TO PUBLIC;
GRANT ALL ON PARECERLIC TO PUBLIC;
